"""RUDI Quote end to end, as a user meets it: the real window of the automation build under
Xvfb, driven through WebKitWebDriver, against the development backend on the port compiled
into the page, with private HOME, XDG_DATA_HOME and TMPDIR.

Run as: test_e2e.py --app RUDI_QUOTE_AUTOMATION --port PORT --artifacts DIR [unittest names]
(inside a private X display and D-Bus session).
"""

import argparse
import datetime
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
from backend import Backend, UpdateServer  # noqa: E402
from driver import answer_save_dialog  # noqa: E402

OPTIONS = None

USERS = [
    {"username": "admin", "display_name": "RUDI Admin", "email": "admin@rudi.example", "role": "admin",
     "temporary_password": "admin-temp-2026"},
    {"username": "estimator", "display_name": "Quote Estimator", "role": "user",
     "temporary_password": "estimator-temp-2026"},
]

# Every new text that the sidebar's status line shows from now on, in order, repeats dropped.
# Records each new text of the status line, and whether Save, once seen busy, was seen free
# again. The page may draw a Save and the whole sync it starts in one step (a busy machine
# answers the sync's commands before the page draws): the line then goes from its text straight
# back to the same text, the sync's outcome, with nothing between to record. Save turns free in
# the step that starts the sync, so once it is free again the line tells the sync's outcome.
WATCH_STATUS = """
const line = () => document.querySelector('.sidebar-status__line');
let last = line() && line().textContent;
let saveWasBusy = false;
window.__statusSeen = [];
window.__saveReleased = false;
window.__statusObserver?.disconnect();
window.__statusObserver = new MutationObserver(() => {
  const text = line() && line().textContent;
  if (text && text !== last) window.__statusSeen.push(text);
  last = text;
  const save = document.querySelector('.save-action');
  if (save?.disabled) saveWasBusy = true;
  else if (saveWasBusy) window.__saveReleased = true;
});
window.__statusObserver.observe(document.body,
  {subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['disabled']});
"""

SYNC_ENDED = """
const line = document.querySelector('.sidebar-status__line');
return window.__statusSeen.includes(arguments[0]) ||
  (window.__saveReleased && !!line && line.textContent === arguments[0]);
"""

STATUS_LINE = ".sidebar-status__line"


class Folders(driver.Folders):
    """Private folders with a TMPDIR of their own too, where each test finds the update that it
    downloaded."""

    def __init__(self):
        super().__init__()
        self.tmp = os.path.join(self.root, "tmp")
        os.makedirs(self.tmp)

    def env(self):
        return dict(super().env(), TMPDIR=self.tmp)


def start_window(folders):
    return driver.start(OPTIONS.app, folders, OPTIONS.artifacts, OPTIONS.artifacts)


def screenshot(app, name):
    app.screenshot_drawn(os.path.join(OPTIONS.artifacts, name + ".png"))


def utc_stamp(moment=None):
    """A time stamp in the page's own form: milliseconds and "Z"."""
    moment = moment or datetime.datetime.now(datetime.timezone.utc)
    return moment.strftime("%Y-%m-%dT%H:%M:%S.") + f"{moment.microsecond // 1000:03d}Z"


def read_workbook(path):
    """Every cell text of the workbook as openpyxl reads it, one list per sheet."""
    script = ("import json, sys, openpyxl\n"
              "book = openpyxl.load_workbook(sys.argv[1])\n"
              "print(json.dumps({s.title: [str(c.value) for row in s.iter_rows() for c in row if c.value is not None]"
              " for s in book.worksheets}))\n")
    ran = subprocess.run(["/usr/bin/python3", "-c", script, path], capture_output=True, text=True, timeout=60)
    assert ran.returncode == 0, ran.stderr
    return json.loads(ran.stdout)


def check_pdf(path):
    """qpdf's structural check and the text that pdftotext reads."""
    checked = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True, timeout=60)
    assert checked.returncode == 0, checked.stdout + checked.stderr
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=60)
    assert text.returncode == 0, text.stderr
    return text.stdout


QUOTE_ROWS = """return [...document.querySelectorAll('.quote-row')].map((row) => ({
  code: row.querySelector('.quote-row__code').textContent,
  title: row.querySelector('.quote-row__title').textContent,
  meta: row.querySelector('.quote-row__meta').textContent,
  open: row.classList.contains('is-active')}));"""


class Workflow(unittest.TestCase):
    """One user's day, step after step in one window: sign-in, quotes, sync, exports, settings,
    the backend going away, signing out and in again."""

    @classmethod
    def setUpClass(cls):
        cls.folders = Folders()
        cls.backend_state = os.path.join(cls.folders.root, "backend")
        cls.backend = Backend(OPTIONS.port, cls.backend_state, USERS)
        cls.server_token = cls.backend.first_sign_in("estimator", "estimator-temp-2026", "estimator-lasting-1")
        cls.app = start_window(cls.folders)
        cls.exports = os.path.join(cls.folders.root, "chosen exports")
        os.makedirs(cls.exports)

    @classmethod
    def tearDownClass(cls):
        cls.app.quit()
        cls.backend.stop()
        cls.folders.remove()

    def rows(self):
        return self.app.execute(QUOTE_ROWS)

    def click_and_sync(self, text, outcome="Synced | Sync: synced"):
        """Presses the button and waits for the end of the synchronisation that it starts."""
        self.app.execute(WATCH_STATUS)
        self.app.click_button(text)
        self.app.wait_for(SYNC_ENDED, outcome)

    def wait_rows(self, predicate, what):
        deadline = time.monotonic() + 60
        while True:
            rows = self.rows()
            if predicate(rows):
                return rows
            if time.monotonic() > deadline:
                self.fail(f"{what}: the list shows {rows}")
            time.sleep(0.1)

    def open_row(self, title):
        self.app.click(self.app.element(
            "return [...document.querySelectorAll('.quote-row')].find((r) => "
            "r.querySelector('.quote-row__title').textContent === arguments[0]) || null", title))
        self.app.wait_for("return document.querySelectorAll('.meta-grid input')[1]?.value === arguments[0]", title)

    def test_01_no_newer_release_leads_to_the_login_card(self):
        app = self.app
        app.wait_for("return !!document.querySelector('.auth-submit')")
        self.assertEqual(app.text(".auth-version").split(" | ")[0], "RUDI Quote 0.1.14")
        self.assertEqual(app.value_of(app.field("input[autocomplete=username]")), "")
        screenshot(app, "01-login")

    def test_02_sign_in_with_a_temporary_password_and_the_forced_change(self):
        app = self.app
        app.type_into(app.field("input[autocomplete=username]"), "admin")
        app.type_into(app.field("input[autocomplete=current-password]"), "admin-temp-2026")
        app.click_button("Login")
        app.wait_text(".auth-copy", "RUDI Admin, set a permanent password before opening RUDI Quote.")
        screenshot(app, "02-password-change")

        # A confirmation that differs sends nothing.
        app.type_into(app.field("input[placeholder='Temporary password']"), "admin-temp-2026")
        app.type_into(app.field("input[placeholder='At least 8 characters']"), "admin-lasting-1")
        app.type_into(app.field("input[placeholder='Repeat new password']"), "admin-lasting-2")
        app.click_button("Change Password")
        app.wait_text(".auth-error", "New password and confirmation do not match.")

        app.type_into(app.field("input[placeholder='Repeat new password']"), "admin-lasting-1")
        app.execute(WATCH_STATUS)
        app.click_button("Change Password")
        app.wait_text(STATUS_LINE, "Synced | Sync: synced")
        self.assertEqual(app.execute("return window.__statusSeen"),
                         ["Signed in as RUDI Admin | Sync: syncing", "Synced | Sync: synced"])
        self.assertEqual(app.text(".sidebar-status__name"), "RUDI Admin")
        self.assertEqual(app.text(".quote-list"), "No quotes found.")
        screenshot(app, "03-workspace")

    def test_03_new_quote_edits_with_live_totals_and_save(self):
        app = self.app
        app.click_css(".quote-sidebar .primary-action")
        app.wait_for("return !!document.querySelector('.quote-editor')")
        row = self.wait_rows(lambda rows: len(rows) == 1, "the new quote")[0]
        self.assertRegex(row["code"], r"^VQ-\d{8}$")
        self.assertEqual((row["title"], row["open"]), ("Untitled Quote", True))

        app.type_into(app.labelled("Quote Code"), "VQ-E2E-1")
        app.type_into(app.labelled("Title"), "Villa Fit-out")
        app.type_into(app.labelled("Currency"), "usd")
        self.assertEqual(app.value_of(app.labelled("Currency")), "USD")
        app.click_button("Add Section")
        app.type_into(app.field(".quote-section .section-head input"), "Lighting")
        for _ in range(2):
            app.click(app.field(".quote-section button[title='Add item']"))
        app.wait_for("return document.querySelectorAll('.quote-section .item-grid:not(.item-grid--head)').length === 2")
        grand_total = ".metric-card--total .metric-copy__value"
        items = "[...document.querySelectorAll('.quote-section .item-grid:not(.item-grid--head)')]"
        first = app.element(f"return {items}[0].querySelector('[aria-label=Item]')")
        app.type_into(first, "Pendant lamp")
        app.type_into(app.element(f"return {items}[0].querySelector('[aria-label=Qty]')"), "4")
        price = app.element(f"return {items}[0].querySelector('[aria-label=Price]')")
        app.select_all(price)
        # Every key stroke in the price updates the line, the section and the grand total.
        for key, total in [("1", "USD 4.00"), ("2", "USD 48.00"), ("5", "USD 500.00"), (".", "USD 500.00"),
                           ("5", "USD 502.00")]:
            app.keys(price, key)
            app.wait_text(grand_total, total)
        self.assertEqual(app.text(".quote-section .line-total"), "USD 502.00")
        self.assertEqual(app.text(".quote-section .section-total"), "USD 502.00")
        app.type_into(app.element(f"return {items}[1].querySelector('[aria-label=Item]')"), "Wall light")
        app.type_into(app.element(f"return {items}[1].querySelector('[aria-label=Qty]')"), "2")
        app.type_into(app.element(f"return {items}[1].querySelector('[aria-label=Price]')"), "10")
        app.wait_text(grand_total, "USD 522.00")
        self.assertEqual(app.texts(".metric-copy__value")[:2], ["1", "2"])
        # Nothing is stored before Save.
        self.assertEqual(self.rows()[0]["title"], "Untitled Quote")
        screenshot(app, "04-editor")

        self.click_and_sync("Save")
        self.wait_rows(lambda rows: rows[0]["title"] == "Villa Fit-out", "the saved quote")
        row = self.rows()[0]
        self.assertEqual(row["code"], "VQ-E2E-1")
        self.assertRegex(row["meta"], r"^USD 522\.00 · ")

    def test_04_a_saved_row_moves_to_the_top_and_search_finds_it(self):
        app = self.app
        app.click_css(".quote-sidebar .primary-action")
        self.wait_rows(lambda rows: len(rows) == 2 and rows[0]["open"], "the second quote")
        app.type_into(app.labelled("Title"), "Warehouse Racking")
        self.click_and_sync("Save")
        self.wait_rows(lambda rows: [r["title"] for r in rows] == ["Warehouse Racking", "Villa Fit-out"],
                       "the second quote saved")

        self.open_row("Villa Fit-out")
        app.type_into(app.labelled("Title"), "Villa Fit-out Phase 2")
        self.click_and_sync("Save")
        self.wait_rows(lambda rows: [r["title"] for r in rows] == ["Villa Fit-out Phase 2", "Warehouse Racking"],
                       "the saved row on top")

        search = app.field("input[placeholder='Search code or title']")
        app.type_into(search, "  e2e-1 VILLA ")
        self.wait_rows(lambda rows: [r["title"] for r in rows] == ["Villa Fit-out Phase 2"], "the search")
        screenshot(app, "05-search")
        app.type_into(search, "no such quote")
        app.wait_text(".quote-list", "No quotes found.")
        app.type_into(search, "")
        self.wait_rows(lambda rows: len(rows) == 2, "the list without search")

    def server_quotes(self):
        return {entry["id"]: entry for entry in self.backend.sync(self.server_token)}

    def test_05_a_quote_changed_on_the_server_is_merged_by_the_next_sync(self):
        app = self.app
        stored = [e["data"] for e in self.server_quotes().values() if e.get("data", {}).get("title") ==
                  "Warehouse Racking"]
        self.assertEqual(len(stored), 1)
        # Changed later than the window saved it, and earlier than the deletion to come.
        changed = dict(stored[0], title="Warehouse Racking Revised", updatedAt=utc_stamp())
        self.backend.sync(self.server_token, [changed])

        app.click_button("Settings", ".sidebar-nav")
        app.wait_for("return !!document.querySelector('.settings-screen')")
        screenshot(app, "06-settings")
        app.execute(WATCH_STATUS)
        app.click_button("Sync Now")
        app.wait_for("return window.__statusSeen.includes('Synced | Sync: synced')")
        self.assertEqual(app.execute("return window.__statusSeen")[0], "Synced | Sync: syncing")
        app.click_button("Quotes", ".sidebar-nav")
        rows = self.wait_rows(lambda rows: any(r["title"] == "Warehouse Racking Revised" for r in rows),
                              "the merged quote")
        self.assertEqual(len(rows), 2)

    def test_06_delete_quote_and_its_tombstone_reaches_the_server(self):
        app = self.app
        self.open_row("Warehouse Racking Revised")
        quote_id = self.stored_id("Warehouse Racking Revised")
        time.sleep(1.1)  # the deletion's time stamp then differs from the change's in its seconds
        app.execute(WATCH_STATUS)
        app.click_button("Delete Quote")
        app.click_button("Delete", "[role=alertdialog]")
        app.wait_for("return window.__statusSeen.includes('Synced | Sync: synced')")
        self.wait_rows(lambda rows: [r["title"] for r in rows] == ["Villa Fit-out Phase 2"], "the deleted quote gone")
        app.wait_for("return [...document.querySelectorAll('h1, h2')].some((h) => h.textContent === "
                 "'Create or open a quote')")
        entry = self.server_quotes()[quote_id]
        self.assertIn("deleted_at", entry)
        self.assertNotIn("data", entry)

    def stored_id(self, title):
        """The id under which the application's store keeps the quote titled `title`."""
        rows = self.app.execute_async("""const done = arguments[arguments.length - 1];
            window.__RUDI_BRIDGE__.invoke('list_quotes', {}).then(done, (e) => done(String(e)));""")
        return next(row["id"] for row in rows if row["title"] == title)

    def export(self, kind, document_type, path=None):
        """Exports the open quote through the export dialog and the real save dialog; gives the
        path the status line names."""
        app = self.app
        app.execute(WATCH_STATUS)
        app.click_button(kind)
        app.wait_for("return !!document.querySelector('.export-dialog')")
        screenshot(app, f"07-export-dialog-{kind.lower()}")
        app.click_button(document_type, ".export-dialog")
        answer_save_dialog(app, path, os.path.join(OPTIONS.artifacts, f"08-save-dialog-{kind.lower()}.png"))
        prefix = f"{kind} exported: "
        line = app.wait_for("return window.__statusSeen.find((t) => t.startsWith(arguments[0]))", prefix)
        return line[len(prefix):line.rindex(" | Sync: ")]

    def remembered_folder(self):
        with open(os.path.join(self.folders.app_data, "state.json"), encoding="utf-8") as f:
            return json.load(f)["exportDir"]

    def test_07_exports_through_the_save_dialog_remember_the_folder(self):
        self.open_row("Villa Fit-out Phase 2")
        self.assertFalse(os.path.exists(os.path.join(self.folders.app_data, "state.json")))

        chosen = os.path.join(self.exports, "villa indicative.xlsx")
        self.assertEqual(self.export("XLSX", "Indicative Quote", chosen), chosen)
        self.assertEqual(self.remembered_folder(), self.exports)
        cells = " ".join(sum(read_workbook(chosen).values(), []))
        for text in ("Villa Fit-out Phase 2", "VQ-E2E-1", "Pendant lamp", "Lighting"):
            self.assertIn(text, cells)

        # The next dialog opens in the remembered folder with the proposed name.
        written = self.export("XLSX", "BOQ Advice")
        self.assertEqual(written, os.path.join(self.exports, "VQ-E2E-1 - Villa Fit-out Phase 2 - BOQ Advice.xlsx"))
        self.assertIn("Pendant lamp", " ".join(sum(read_workbook(written).values(), [])))

        pdf = self.export("PDF", "Indicative Quote")
        self.assertEqual(pdf, os.path.join(self.exports, "VQ-E2E-1 - Villa Fit-out Phase 2.pdf"))
        text = check_pdf(pdf)
        self.assertIn("Pendant lamp", text)
        self.assertIn("USD 522.00", text)

        elsewhere = os.path.join(self.folders.root, "pdf folder")
        os.makedirs(elsewhere)
        boq = self.export("PDF", "BOQ Advice", os.path.join(elsewhere, "villa boq.pdf"))
        self.assertEqual(boq, os.path.join(elsewhere, "villa boq.pdf"))
        text = check_pdf(boq)
        self.assertIn("Pendant lamp", text)
        self.assertNotIn("522.00", text)
        self.assertEqual(self.remembered_folder(), elsewhere)

    def test_08_settings_change_the_password_and_create_a_user(self):
        app = self.app
        app.click_button("Settings", ".sidebar-nav")
        card = ".settings-card:nth-of-type(3)"
        app.wait_for("return document.querySelector(arguments[0] + ' h3')?.textContent === 'Change Password'", card)
        app.type_into(app.labelled("Current Password", card), "admin-lasting-1")
        app.type_into(app.labelled("New Password", card), "admin-lasting-2")
        app.type_into(app.labelled("Confirm New Password", card), "admin-lasting-2")
        app.click_button("Change Password", card)
        app.wait_text(f"{card} .settings-success", "Password changed.")
        app.wait_text(STATUS_LINE, "Password changed | Sync: synced")

        create = ".settings-card:nth-of-type(4)"
        app.type_into(app.labelled("Username", create), "sami")
        app.type_into(app.labelled("Display Name", create), "Sami Youssef")
        app.type_into(app.labelled("Temporary Password", create), "sami-temp-2026")
        app.click_button("Create User", create)
        app.wait_text(f"{create} .settings-success",
                      "Sami Youssef created. They must change their password at first login.")
        screenshot(app, "09-settings-after-changes")
        status, answer = self.backend.request("/auth/login", {"username": "sami", "password": "sami-temp-2026"})
        self.assertEqual((status, answer["user"]["must_change_password"]), (200, True))
        status, _ = self.backend.request("/auth/login", {"username": "admin", "password": "admin-lasting-2"})
        self.assertEqual(status, 200)

    def test_09_without_the_backend_work_goes_on_offline(self):
        app = self.app
        self.backend.stop()
        self.click_and_sync("Sync Now", "Offline mode | Sync: offline")
        screenshot(app, "10-offline")
        app.click_button("Quotes", ".sidebar-nav")
        app.click_css(".quote-sidebar .primary-action")
        self.wait_rows(lambda rows: len(rows) == 2 and rows[0]["open"], "the quote made offline")
        app.type_into(app.labelled("Title"), "Made Offline")
        self.click_and_sync("Save", "Offline mode | Sync: offline")
        self.wait_rows(lambda rows: rows[0]["title"] == "Made Offline", "the quote saved offline")

    def test_10_sign_out_and_in_again_prefills_the_last_user_name(self):
        app = self.app
        type(self).backend = Backend(OPTIONS.port, self.backend_state, USERS)
        app.click(app.field(".sidebar-logout"))
        app.wait_for("return !!document.querySelector('.auth-submit')")
        self.assertEqual(app.value_of(app.field("input[autocomplete=username]")), "admin")
        screenshot(app, "11-login-again")
        app.type_into(app.field("input[autocomplete=current-password]"), "admin-lasting-2")
        self.click_and_sync("Login")
        titles = {e["data"]["title"] for e in self.server_quotes().values() if "data" in e}
        self.assertEqual(titles, {"Villa Fit-out Phase 2", "Made Offline"})


FACTS = """return Object.fromEntries([...document.querySelectorAll('.update-facts dt')]
  .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));"""

BUTTONS = "return [...document.querySelectorAll('.update-actions button')].map((b) => [b.textContent, b.disabled])"


class UpdateGate(unittest.TestCase):
    """The update screen at start, with a newer release on offer."""

    def setUp(self):
        self.folders = Folders()
        self.addCleanup(self.folders.remove)
        self.marker = os.path.join(self.folders.root, "installer-ran")
        self.installer = os.path.join(self.folders.root, "rudi-quote-0.2.0-setup.sh")
        with open(self.installer, "w", encoding="utf-8") as out:
            # Written beside the marker and renamed, so the test never reads it half-written.
            out.write(f"#!/bin/sh\necho installed > '{self.marker}.part' && mv '{self.marker}.part' '{self.marker}'\n")

    def start_backend(self, *extra):
        backend = Backend(OPTIONS.port, os.path.join(self.folders.root, "backend"), USERS,
                          "--installer", self.installer, "--installer-version", "0.2.0", *extra)
        self.addCleanup(backend.stop)

    def start_app(self):
        app = start_window(self.folders)
        self.addCleanup(app.quit)
        app.wait_for("return !!document.querySelector('.update-actions')")
        return app

    def test_update_now_downloads_checks_and_starts_the_installer(self):
        self.start_backend("--release-notes", "Faster exports")
        app = self.start_app()
        self.assertEqual(app.text(".update-card h1"), "RUDI Quote 0.2.0")
        self.assertEqual(app.text(".update-copy"), "Faster exports")
        with open(self.installer, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        facts = app.execute(FACTS)
        self.assertEqual(facts, {"Update Channel": "Private", "Current": "0.1.14", "SHA-256": digest,
                                 "Current Version": "0.1.14", "Endpoint": f"http://127.0.0.1:{OPTIONS.port}/api",
                                 "HTTP": "200", "Manifest": "0.2.0", "Decision": "update_available",
                                 "Auth Restore": "Disabled"})
        self.assertEqual(app.execute(BUTTONS), [["Update Now", False], ["Skip", False]])
        screenshot(app, "20-update-offered")

        app.click_button("Update Now")
        app.wait_for("return document.querySelector('.update-actions button').textContent === 'Installing'")
        deadline = time.monotonic() + 60
        while not os.path.exists(self.marker) and time.monotonic() < deadline:
            time.sleep(0.1)
        with open(self.marker, encoding="utf-8") as f:
            self.assertEqual(f.read(), "installed\n")
        saved = os.path.join(self.folders.tmp, "rudi-quote-updates", "rudi-quote-0.2.0-setup.sh")
        with open(saved, "rb") as f:
            self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest)
        # The installer takes over; the screen stays at "Installing" with both buttons disabled.
        time.sleep(1)
        self.assertEqual(app.execute(BUTTONS), [["Installing", True], ["Skip", True]])
        screenshot(app, "21-update-installing")

    def test_a_wrong_digest_shows_the_install_failure(self):
        with open(self.installer, "rb") as f:
            content = f.read()
        manifest = {"app_name": "RUDI Quote", "platform": "windows", "version": "0.2.0", "build_commit": "e2e",
                    "filename": os.path.basename(self.installer),
                    "download_url": f"http://127.0.0.1:{OPTIONS.port}/api/updates/windows/download/"
                                    + os.path.basename(self.installer),
                    "sha256": hashlib.sha256(b"another installer").hexdigest(), "size": len(content),
                    "release_notes": None, "mandatory": False}
        server = UpdateServer(OPTIONS.port, manifest, content)
        self.addCleanup(server.stop)
        app = self.start_app()
        self.assertEqual(app.text(".update-copy"), "Install rudi-quote-0.2.0-setup.sh")
        app.click_button("Update Now")
        app.wait_text(".update-card .settings-error", "Update install failed.")
        self.assertEqual(app.execute(BUTTONS), [["Update Now", False], ["Skip", False]])
        self.assertFalse(os.path.exists(self.marker))
        self.assertFalse(os.path.exists(os.path.join(self.folders.tmp, "rudi-quote-updates",
                                                     "rudi-quote-0.2.0-setup.sh")))
        screenshot(app, "22-update-failed")
        app.click_button("Skip")
        app.wait_for("return !!document.querySelector('.auth-submit')")

    def test_a_mandatory_update_offers_no_skip(self):
        self.start_backend("--mandatory")
        app = self.start_app()
        self.assertEqual(app.execute(BUTTONS), [["Update Now", False]])
        screenshot(app, "23-update-mandatory")


INVOKE = """const done = arguments[arguments.length - 1];
window.__RUDI_BRIDGE__.invoke(arguments[0], arguments[1]).then((value) => done({ok: value}),
                                                                 (error) => done({error: String(error)}));"""

# New quotes saved one after another until the page is gone; each completed save is noted.
SAVE_LOOP = """
window.__saved = [];
(async () => {
  const bridge = window.__RUDI_BRIDGE__;
  for (let n = 0; ; n += 1) {
    const quote = await bridge.invoke('create_quote', {});
    quote.title = 'Saved ' + n;
    quote.sections = [{id: 's' + n, title: 'Section', items: [
      {id: 'i' + n, code: 'C', item: 'Item ' + n, supplier: 'S', url: '', quantity: n, price: 1.5}]}];
    quote.updatedAt = new Date().toISOString();
    await bridge.invoke('save_quote', {quote});
    window.__saved.push(quote.title);
  }
})();
"""


class Faults(unittest.TestCase):
    """The application killed in the middle of saving; an export onto a folder that cannot take it."""

    def setUp(self):
        self.folders = Folders()
        self.addCleanup(self.folders.remove)

    def start_app(self):
        app = start_window(self.folders)
        self.addCleanup(app.quit)
        return app

    def test_every_completed_save_survives_a_kill(self):
        app = self.start_app()
        app.execute(SAVE_LOOP)
        app.wait_for("return window.__saved.length >= 30")
        completed = app.execute("return window.__saved.slice()")
        os.kill(app.pid(), signal.SIGKILL)

        app = self.start_app()
        answer = app.execute_async(INVOKE, "list_quotes", {})
        titles = {row["title"] for row in answer["ok"]}
        self.assertLessEqual(set(completed), titles)
        stored = app.execute_async(INVOKE, "get_quote", {"id": next(r["id"] for r in answer["ok"]
                                                                if r["title"] == completed[-1])})["ok"]
        self.assertEqual(stored["sections"][0]["items"][0]["item"], "Item " + completed[-1].split()[-1])
        database = os.path.join(self.folders.app_data, "rudi-quote.sqlite")
        checked = subprocess.run(["/usr/bin/python3", "-c",
                                  "import sqlite3, sys; print(sqlite3.connect(sys.argv[1])"
                                  ".execute('pragma integrity_check').fetchone()[0])", database],
                                 capture_output=True, text=True, timeout=60)
        self.assertEqual(checked.stdout.strip(), "ok")

    def full_folder(self):
        """A folder with no room left (a tiny tmpfs), or one that cannot be written to; the
        message that a write into it fails with."""
        folder = os.path.join(self.folders.root, "full")
        os.makedirs(folder)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", folder],
                                 capture_output=True, timeout=30).returncode == 0
        if mounted:
            self.addCleanup(subprocess.run, ["umount", "-l", folder], timeout=30)
            return folder, "No space left on device (os error 28)"
        if os.geteuid() != 0:
            return folder, "Permission denied (os error 13)"
        self.skipTest("no tmpfs can be mounted here and a read-only folder does not stop root")

    def test_an_export_onto_a_full_folder_fails_and_keeps_the_earlier_file(self):
        folder, message = self.full_folder()
        earlier = os.path.join(folder, "quote.pdf")
        with open(earlier, "wb") as out:
            out.write(b"the earlier export")
        if message.startswith("No space"):
            filler = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
            try:
                while os.write(filler, b"\0" * 4096):
                    pass
            except OSError:
                pass
            os.close(filler)
        else:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)

        app = self.start_app()
        quote = app.execute_async(INVOKE, "create_quote", {})["ok"]
        quote["sections"] = [{"id": "s", "title": "Section", "items": [
            {"id": f"i{n}", "code": "C", "item": f"Item {n}", "supplier": "S", "url": "", "quantity": n, "price": 2.0}
            for n in range(40)]}]
        app.execute_async(INVOKE, "save_quote", {"quote": quote})
        app.execute("window.__export = null; window.__RUDI_BRIDGE__.invoke('export_quote_pdf', "
                "{id: arguments[0], documentType: 'indicative'}).then((v) => window.__export = {ok: v}, "
                "(e) => window.__export = {error: String(e)})", quote["id"])
        answer_save_dialog(app, earlier)
        answer = app.wait_for("return window.__export")
        self.assertEqual(answer, {"error": message})
        with open(earlier, "rb") as f:
            self.assertEqual(f.read(), b"the earlier export")
        self.assertEqual(sorted(os.listdir(folder)), ["filler", "quote.pdf"] if message.startswith("No space")
                         else ["quote.pdf"])


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--artifacts", required=True)
    OPTIONS, rest = parser.parse_known_args()
    # Each run keeps only its own pictures and logs, in a folder named after what it runs.
    OPTIONS.artifacts = os.path.join(OPTIONS.artifacts, "-".join(rest) or "all")
    shutil.rmtree(OPTIONS.artifacts, ignore_errors=True)
    os.makedirs(OPTIONS.artifacts)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, failfast=True)


if __name__ == "__main__":
    main()
