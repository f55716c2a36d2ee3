import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowserSite } from './support/browserSite.mjs';
import { firstSignIn } from './support/firstSignIn.mjs';

const SEED_USERS = {
  users: [{ username: 'nadia', display_name: 'Nadia Haddad', role: 'user', temporary_password: 'nadia-temp-1' }],
};

// Each key typed into a field that was selected first (and then emptied, where `emptied`),
// with the text the field shows after it and whether it is marked as no number. "12," and
// "12." already read as 12; "-", "1e" and "abc" read as no number, and the number stored
// before them stays. An emptied field shows "0", which the next key replaces.
const TYPING = [
  { field: 'Qty', keys: [['1', '1'], ['2', '12'], [',', '12,'], ['5', '12,5']], total: 'AED 0.00' },
  { field: 'Price', keys: [['-', '-', true], ['3', '-3']], total: 'AED -37.50' },
  { field: 'Qty', keys: [['-', '-', true], ['3', '-3']], total: 'AED 9.00' },
  { field: 'Qty', keys: [['0', '0'], ['.', '0.'], ['2', '0.2'], ['5', '0.25']], total: 'AED -0.75' },
  { field: 'Qty', keys: [['1', '1'], ['e', '1e', true], ['3', '1e3']], total: 'AED -3,000.00' },
  { field: 'Price', keys: [['1', '1'], ['2', '12'], ['.', '12.'], ['5', '12.5']], total: 'AED 12,500.00' },
  { field: 'Price', keys: [['a', 'a', true], ['b', 'ab', true], ['c', 'abc', true]], total: 'AED 12,500.00' },
  { field: 'Price', keys: [['-', '-', true], ['0', '-0'], [',', '-0,'], ['5', '-0,5']], total: 'AED -500.00' },
  { field: 'Qty', emptied: true, keys: [['-', '-', true], ['3', '-3']], total: 'AED 1.50' },
  {
    field: 'Price',
    emptied: true,
    keys: [['1', '1'], ['2', '12'], ['3', '123'], ['4', '1234'], [',', '1234,'], ['5', '1234,5']],
    total: 'AED -3,703.50',
  },
  { field: 'Qty', emptied: true, keys: [['5', '5']], total: 'AED 6,172.50' },
];

async function textOf(locator) {
  return (await locator.textContent()) ?? '';
}

async function fieldState(field) {
  return field.evaluate((input) => ({ value: input.value, invalid: input.getAttribute('aria-invalid') === 'true' }));
}

// The text of a text field and where its caret stands.
async function caretState(field) {
  return field.evaluate((input) => ({ value: input.value, caret: [input.selectionStart, input.selectionEnd] }));
}

describe('the fields of the quote editor typed key by key', () => {
  let opened;
  let tab;

  before(async () => {
    opened = await openBrowserSite(SEED_USERS);
    tab = await firstSignIn(opened, 'nadia', 'nadia-temp-1', 'nadia-lasting-1');
    await tab.locator('.quote-sidebar .primary-action').click();
    await tab.locator('.quote-editor').waitFor();
  });

  after(async () => {
    await opened?.close();
  });

  it('keeps a number that is still being typed and totals every readable step', async () => {
    await tab.getByRole('button', { name: 'Add Section' }).click();
    const section = tab.locator('.quote-section').last();
    await section.getByTitle('Add item').click();
    const lineTotal = section.locator('.line-total');
    const sectionTotal = section.locator('.section-total');

    for (const { field: label, emptied, keys, total } of TYPING) {
      const field = section.getByLabel(label);
      await field.click();
      await field.press('ControlOrMeta+a');
      if (emptied) {
        await field.press('Backspace');
        assert.deepEqual(await fieldState(field), { value: '0', invalid: false }, `${label} emptied`);
        assert.equal(await textOf(lineTotal), 'AED 0.00');
      }
      for (const [key, value, invalid = false] of keys) {
        await field.pressSequentially(key);
        assert.deepEqual(await fieldState(field), { value, invalid }, `${label} after ${key}`);
      }
      assert.equal(await textOf(lineTotal), total);
      assert.equal(await textOf(sectionTotal), total);
    }

    // Text that is no number stays on screen, marked, once the field is left, and the number
    // stored before it stays; a number typed with a comma shows with a full stop once left.
    const price = section.getByLabel('Price');
    await price.click();
    await price.press('ControlOrMeta+a');
    await price.pressSequentially('-');
    await price.press('Tab');
    assert.deepEqual(await fieldState(price), { value: '-', invalid: true });
    assert.equal(await textOf(sectionTotal), 'AED 6,172.50');
    const quantity = section.getByLabel('Qty');
    await quantity.click();
    await quantity.press('ControlOrMeta+a');
    await quantity.pressSequentially('2,5');
    await quantity.press('Tab');
    assert.deepEqual(await fieldState(quantity), { value: '2.5', invalid: false });
    assert.equal(await textOf(sectionTotal), 'AED 3,086.25');
    await quantity.click();
    await quantity.press('ControlOrMeta+a');
    await quantity.press('Backspace');
    assert.deepEqual(await fieldState(quantity), { value: '0', invalid: false });
  });

  it('keeps the caret of the currency where it was while the text turns into capitals', async () => {
    const currency = tab.getByLabel('Currency');
    await currency.click();
    await currency.press('End');
    await currency.press('ArrowLeft');
    await currency.press('ArrowLeft');
    await currency.pressSequentially('u');
    assert.deepEqual(await caretState(currency), { value: 'AUED', caret: [2, 2] });
    await currency.pressSequentially('s');
    assert.deepEqual(await caretState(currency), { value: 'AUSED', caret: [3, 3] });
    await currency.press('Shift+ArrowRight');
    await currency.pressSequentially('d');
    assert.deepEqual(await caretState(currency), { value: 'AUSDD', caret: [4, 4] });
    assert.equal(await tab.locator('.section-total').last().textContent(), 'AUSDD 0.00');
  });

  it('shows the largest amounts whole, right-aligned, without step arrows', async () => {
    const section = tab.locator('.quote-section').last();
    for (const label of ['Qty', 'Price']) {
      const field = section.getByLabel(label);
      await field.fill('9999999.99');
      await field.press('Tab');
      assert.deepEqual(
        await field.evaluate((input) => ({
          type: input.type,
          align: getComputedStyle(input).textAlign,
          whole: input.scrollWidth <= input.clientWidth,
        })),
        { type: 'text', align: 'right', whole: true },
        label,
      );
    }
  });
});
