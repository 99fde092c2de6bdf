import { beforeEach, describe, expect, it, vi } from 'vitest';

const invoke = vi.fn();
vi.mock('./bridge', () => ({ invoke: (...a: unknown[]) => invoke(...a) }));

describe('tablesDeReference', () => {
  beforeEach(() => {
    vi.resetModules();
    invoke.mockReset();
  });

  it('demande les tables une seule fois au noyau', async () => {
    invoke.mockResolvedValue({ stades: ['Alevinage'] });
    const { tablesDeReference } = await import('./references');
    const [a, b] = await Promise.all([tablesDeReference(), tablesDeReference()]);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith('references.tables', {});
    expect(a).toBe(b);
    expect(a.stades).toEqual(['Alevinage']);
  });

  it('redemande après un échec', async () => {
    invoke.mockRejectedValueOnce(new Error('Le service KEMORA ne répond pas.'));
    invoke.mockResolvedValueOnce({ stades: [] });
    const { tablesDeReference } = await import('./references');
    await expect(tablesDeReference()).rejects.toThrow('ne répond pas');
    await expect(tablesDeReference()).resolves.toEqual({ stades: [] });
    expect(invoke).toHaveBeenCalledTimes(2);
  });
});
