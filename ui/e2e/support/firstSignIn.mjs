// Opens the site in a new tab and signs in a seeded user for the first time: the temporary
// password, then the permanent one, until the first synchronisation has ended.
export async function firstSignIn(opened, username, temporary, lasting) {
  const tab = await opened.browser.context.newPage();
  await tab.goto(opened.site.url);
  await tab.getByPlaceholder('Enter username').fill(username);
  await tab.getByPlaceholder('Enter password').fill(temporary);
  await tab.getByRole('button', { name: 'Login' }).click();
  await tab.getByPlaceholder('Temporary password').fill(temporary);
  await tab.getByPlaceholder('At least 8 characters').fill(lasting);
  await tab.getByPlaceholder('Repeat new password').fill(lasting);
  await tab.getByRole('button', { name: 'Change Password' }).click();
  await tab.locator('.sidebar-status', { hasText: 'Sync: synced' }).waitFor();
  return tab;
}
