// The splash over the whole window while the interface starts; it also fades out on its own after 1 s.
export function Splash() {
  return (
    <div class="splash" role="status" aria-label="Chargement de KEMORA Dizururadozu Duz">
      <div class="splashContent">
        <img src="./logo-kemora.png" alt="" width={170} height={170} />
        <p class="splashName">KEMORA Dizururadozu Duz</p>
        <div class="splashBar" aria-hidden="true">
          <span />
        </div>
      </div>
    </div>
  );
}
