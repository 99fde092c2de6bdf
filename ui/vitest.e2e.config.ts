import { defineConfig } from 'vitest/config';

// Browser tests drive build/kemora --serve in Debian's Chromium, one file at a time.
export default defineConfig({
  test: {
    root: '..',
    include: ['tests/e2e/**/*.test.ts'],
    fileParallelism: false,
    testTimeout: 60000,
    hookTimeout: 60000,
    // a busy two-core machine can take more than the default second to show a change
    expect: { poll: { timeout: 10000 } },
  },
});
