import type { ComponentType } from 'preact';

// Pages that are built, by menu id; every other entry shows the "not yet available" page.
export const pages: Record<string, ComponentType> = {};
