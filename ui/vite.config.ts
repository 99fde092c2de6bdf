import { defineConfig } from 'vite';

// Preact through the automatic JSX runtime; everything is carried inside the executable,
// so no chunk is fetched from elsewhere at run time.
export default defineConfig({
  base: './',
  // assets/ (the logo) is copied as it is to the root of the build.
  publicDir: '../assets',
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: { target: 'es2020', assetsInlineLimit: 0, chunkSizeWarningLimit: 2000 },
} as never);
