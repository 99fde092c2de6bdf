// The update banner's place at the top of the page area. It shows nothing while no update has been
// found or is being installed; the update service fills it when it exists.
export function BanniereMiseAJour() {
  return <div class="updateBanner" aria-live="polite" />;
}
