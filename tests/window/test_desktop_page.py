"""The page in the real desktop window: the update gate asks the back end, and sign-in, the
forced password change and the first synchronisation reach the development backend through
the relay; the editor's fields take real key events, and its item grid fits the window.

Run as: test_desktop_page.py --app RUDI_QUOTE_AUTOMATION --port PORT (inside with_xvfb.sh).
PORT is the one of the backend base URL compiled into the page.
"""

import argparse
import json
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from backend import Backend  # noqa: E402
from driver import (BACKSPACE, CONTROL, END, LEFT, NO_MODIFIER, RIGHT, SHIFT, Folders,  # noqa: E402
                    answer_save_dialog, start, x_window, xdotool)

OPTIONS = None
with open(os.path.join(HERE, "..", "backend", "seed.json"), encoding="utf-8") as seed:
    USERS = json.load(seed)["users"]

FACTS = """return Object.fromEntries([...document.querySelectorAll('.update-facts dt')]
  .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));"""

# Calls a command through the page bridge and hands back {ok: result} or {error: rejection}.
INVOKE = """const done = arguments[arguments.length - 1];
window.__RUDI_BRIDGE__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ok: value}), (error) => done({error: String(error)}));"""

# What a field shows, whether it is marked as holding no number, and where its caret stands
# (none for a number field).
FIELD_STATE = """const input = document.querySelector(arguments[0]);
const caret = input.inputMode === 'decimal' ? null : [input.selectionStart, input.selectionEnd];
return [input.value, input.getAttribute('aria-invalid') === 'true', caret];"""

# The left edge and width of every cell of every item grid row, over all sections.
GRID_CELLS = """return [...document.querySelectorAll('.quote-section .item-grid')].map((row) =>
  [...row.children].map((cell) => { const box = cell.getBoundingClientRect();
    return [Math.round(box.left * 100) / 100, Math.round(box.width * 100) / 100]; }));"""

SCROLL_SIDEWAYS = """return [...document.querySelectorAll('.editor, .sections, .quote-section')]
  .map((element) => element.scrollWidth > element.clientWidth);"""


def line_item(number):
    return {"id": f"item-{number}", "code": f"LX-{number}", "item": "Recessed downlight 12W", "supplier": "Lumen Co",
            "url": "lumen.example/lx", "quantity": 2.0, "price": 185.5}


# A stored quote with two sections of three and one line items.
TWO_SECTIONS = {
    "id": "q-grid", "title": "Marina Tower lobby", "code": "Q-2026-0042", "currency": "AED",
    "createdAt": "2026-03-01T08:00:00.000Z", "updatedAt": "2026-03-09T08:00:00.000Z",
    "sections": [{"id": "s-lobby", "title": "Lobby", "items": [line_item(1), line_item(2), line_item(3)]},
                 {"id": "s-corridor", "title": "Corridors", "items": [line_item(4)]}],
}


class DesktopWindow(unittest.TestCase):
    def setUp(self):
        self.folders = Folders()
        self.addCleanup(self.folders.remove)

    def start_backend(self, *extra):
        backend = Backend(OPTIONS.port, os.path.join(self.folders.root, "backend"), USERS, *extra)
        self.addCleanup(backend.stop)

    def start_window(self):
        window = start(OPTIONS.app, self.folders, self.folders.root)
        self.addCleanup(window.quit)
        return window

    def sign_in(self, window):
        window.wait_for("return !!document.querySelector('.auth-submit')")
        window.type_into(window.field("input[autocomplete=username]"), "estimator")
        window.type_into(window.field("input[autocomplete=current-password]"), "Estimator-Temp-2026")
        window.click_button("Login")
        copy = window.wait_for("const c = document.querySelector('.auth-copy'); return c && c.textContent")
        self.assertEqual(copy, "Quote Estimator, set a permanent password before opening RUDI Quote.")
        for css, value in [("input[placeholder='Temporary password']", "Estimator-Temp-2026"),
                           ("input[placeholder='At least 8 characters']", "Estimator-Lasting-1"),
                           ("input[placeholder='Repeat new password']", "Estimator-Lasting-1")]:
            window.type_into(window.field(css), value)
        window.click_button("Change Password")
        return window.wait_for(
            "const s = document.querySelector('.sidebar-status'); return s && /Sync: /.test(s.textContent) "
            "&& !/Sync: syncing/.test(s.textContent) && s.textContent")

    def signed_in_with_a_new_quote(self):
        self.start_backend()
        window = self.start_window()
        self.sign_in(window)
        window.click(window.find(".quote-sidebar .primary-action"))
        window.wait_for("return !!document.querySelector('.quote-editor')")
        return window

    def test_signs_in_through_the_relay_when_no_update_is_offered(self):
        self.start_backend()
        window = self.start_window()
        self.assertIn("Synced | Sync: synced", self.sign_in(window))

    def test_editor_fields_keep_what_is_typed_key_by_key(self):
        window = self.signed_in_with_a_new_quote()
        window.click_button("Add Section")
        window.wait_for("return !!document.querySelector('.quote-section')")
        window.click(window.find(".quote-section [title='Add item']"))
        window.wait_for("return !!document.querySelector('.quote-section [aria-label=Qty]')")

        def keys(css, text):
            window.keys(window.find(css), text)
            return window.execute(FIELD_STATE, css)

        # An emptied field shows "0", which the next key replaces: each key with what the
        # field then shows and whether its text is no number yet.
        for label, typed in [("Qty", [("-", "-", True), ("3", "-3", False)]),
                             ("Price", [("1", "1", False), ("2", "12", False), (",", "12,", False),
                                        ("5", "12,5", False)])]:
            css = f".quote-section [aria-label={label}]"
            window.click(window.find(css))
            self.assertEqual(keys(css, CONTROL + "a" + NO_MODIFIER + BACKSPACE), ["0", False, None], label)
            for key, shown, unreadable in typed:
                self.assertEqual(keys(css, key), [shown, unreadable, None], f"{label} after {key}")
        self.assertEqual(window.execute("return document.querySelector('.line-total').textContent"), "AED -37.50")

        # The currency turns into capitals with the caret where it was.
        window.click(window.find(".currency-field input"))
        keys(".currency-field input", END + LEFT + LEFT)
        self.assertEqual(keys(".currency-field input", "u"), ["AUED", False, [2, 2]])
        self.assertEqual(keys(".currency-field input", "s"), ["AUSED", False, [3, 3]])
        self.assertEqual(keys(".currency-field input", SHIFT + RIGHT + NO_MODIFIER + "d"), ["AUSDD", False, [4, 4]])

        # "-3" typed into the emptied quantity is what Save stores.
        window.click(window.find(".save-action"))
        window.wait_for("const meta = document.querySelector('.quote-row.is-active .quote-row__meta'); "
                        "return meta && meta.textContent.startsWith('AUSDD -37.50')")
        quote_id = window.execute_async(INVOKE, "list_quotes", {})["ok"][0]["id"]
        stored = window.execute_async(INVOKE, "get_quote", {"id": quote_id})["ok"]
        self.assertEqual(stored["currency"], "AUSDD")
        self.assertEqual({key: stored["sections"][0]["items"][0][key] for key in ("quantity", "price")},
                         {"quantity": -3, "price": 12.5})

    def test_item_grid_fits_the_window_and_stays_aligned_when_narrower(self):
        self.start_backend()
        window = self.start_window()
        window.wait_for("return !!document.querySelector('.auth-submit')")
        self.assertEqual(window.execute_async(INVOKE, "save_quote", {"quote": TWO_SECTIONS}), {"ok": TWO_SECTIONS})
        self.sign_in(window)
        window.click(window.find(".quote-row"))
        window.wait_for("return document.querySelectorAll('.quote-section').length === 2")

        def assert_aligned():
            first, *others = window.execute(GRID_CELLS)
            self.assertEqual([first[column][1] for column in (0, 4, 5, 6, 7)], [88, 104, 104, 118, 42])
            self.assertEqual(len(others), 5)
            for row in others:
                self.assertEqual(row, first)

        # The standard window: nothing scrolls sideways.
        self.assertEqual(window.execute("return [innerWidth, innerHeight]"), [1440, 900])
        self.assertEqual(window.execute(SCROLL_SIDEWAYS), [False, False, False, False])
        assert_aligned()

        # The smallest window: the sections scroll sideways together, as one list, to the last column.
        window.set_window_rect(1180, 720)
        window.wait_for("return innerWidth === 1180 && innerHeight === 720")
        self.assertEqual(window.execute(SCROLL_SIDEWAYS), [False, True, False, False])
        assert_aligned()
        window.execute("const list = document.querySelector('.sections'); list.scrollTo(list.scrollWidth, 0);")
        assert_aligned()
        reach = window.execute("""const list = document.querySelector('.sections').getBoundingClientRect();
            const visibleRight = list.left + document.querySelector('.sections').clientWidth;
            return [...document.querySelectorAll("[title='Delete item'], [title='Delete section']")]
              .map((button) => button.getBoundingClientRect().right <= visibleRight);""")
        self.assertEqual(reach, [True] * 6)

    # The workspace never loses work silently

    def status_line(self, window, predicate_js):
        return window.wait_for("const l = document.querySelector('.sidebar-status__line'); "
                               f"return l && ({predicate_js}) && l.textContent", timeout=60)

    def stored(self, window, quote_id):
        return window.execute_async(INVOKE, "get_quote", {"id": quote_id})["ok"]

    def question(self, window):
        return window.wait_for("const d = document.querySelector('[role=alertdialog] h2'); return d && d.textContent")

    def answer(self, window, choice):
        window.click_button(choice, "[role=alertdialog]")
        window.wait_for("return !document.querySelector('[role=alertdialog]')")

    def test_failures_unsaved_edits_numbers_and_deletions(self):
        self.start_backend()
        window = self.start_window()
        window.wait_for("return !!document.querySelector('.auth-submit')", timeout=30)
        other = dict(TWO_SECTIONS, id="q-other", code="Q-2026-0043", title="Harbour villa",
                     updatedAt="2026-03-08T08:00:00.000Z")
        for quote in (TWO_SECTIONS, other):
            self.assertIn("ok", window.execute_async(INVOKE, "save_quote", {"quote": quote}))
        self.sign_in(window)
        open_row = """return [...document.querySelectorAll('.quote-row')].find((r) =>
            r.querySelector('.quote-row__title').textContent === arguments[0]) || null"""
        window.click(window.element(open_row, "Marina Tower lobby"))
        window.wait_for("return document.querySelectorAll('.meta-grid input')[1]?.value === 'Marina Tower lobby'")
        title = window.labelled("Title")

        # A Save while another process holds the database names the failure and keeps the edit.
        window.type_into(title, "Marina Tower lobby v2")
        holder = subprocess.Popen(
            ["/usr/bin/python3", "-c",
             "import sqlite3, sys\n"
             "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
             "db.execute('BEGIN EXCLUSIVE')\n"
             "print('held', flush=True)\n"
             "sys.stdin.read()\n",
             os.path.join(self.folders.app_data, "rudi-quote.sqlite")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(holder.stdout.readline().strip(), "held")
            window.click_button("Save", ".header-actions")
            line = self.status_line(window, "l.textContent.startsWith('Save failed: ')")
            self.assertIn("locked", line)
        finally:
            holder.stdin.close()
            holder.wait(timeout=30)
            holder.stdout.close()
        self.assertEqual(window.value_of(title), "Marina Tower lobby v2")
        self.assertEqual(self.stored(window, "q-grid")["title"], "Marina Tower lobby")
        window.click_button("Save", ".header-actions")
        self.status_line(window, "/^(Saved|Synced) /.test(l.textContent)")
        self.assertEqual(self.stored(window, "q-grid")["title"], "Marina Tower lobby v2")

        # Switching to another quote with unsaved edits asks: stay keeps them, discard drops them.
        window.type_into(title, "Never stored")
        window.click(window.element(open_row, "Harbour villa"))
        self.assertEqual(self.question(window), "Save the changes to Q-2026-0042 – Never stored?")
        self.answer(window, "Stay")
        self.assertEqual(window.value_of(window.labelled("Title")), "Never stored")
        window.click(window.element(open_row, "Harbour villa"))
        self.question(window)
        self.answer(window, "Discard")
        window.wait_for("return document.querySelectorAll('.meta-grid input')[1]?.value === 'Harbour villa'")
        self.assertEqual(self.stored(window, "q-grid")["title"], "Marina Tower lobby v2")

        # "12,5" stores 12.5; "abc" is marked and stores nothing; the largest amounts read whole.
        quantity = ".quote-section [aria-label=Qty]"
        window.type_into(window.find(quantity), "12,5")
        window.click_button("Save", ".header-actions")
        self.status_line(window, "/^(Saved|Synced) /.test(l.textContent)")
        self.assertEqual(self.stored(window, "q-other")["sections"][0]["items"][0]["quantity"], 12.5)
        window.type_into(window.find(quantity), "abc")
        self.assertEqual(window.execute(FIELD_STATE, quantity), ["abc", True, None])
        window.click_button("Save", ".header-actions")
        self.status_line(window, "/^(Saved|Synced) /.test(l.textContent)")
        self.assertEqual(self.stored(window, "q-other")["sections"][0]["items"][0]["quantity"], 12.5)
        for label, typed in [("Price", "1450.40"), ("Qty", "9999999.99"), ("Price", "9999999.99")]:
            css = f".quote-section [aria-label={label}]"
            window.type_into(window.find(css), typed)
            self.assertEqual(window.execute(
                "const i = document.querySelector(arguments[0]); "
                "return [i.value, i.scrollWidth <= i.clientWidth, getComputedStyle(i).textAlign]", css),
                [typed, True, "right"], label)

        # Delete Quote asks, naming the quote; Cancel keeps it.
        window.click_button("Save", ".header-actions")
        self.status_line(window, "/^(Saved|Synced) /.test(l.textContent)")
        window.click_button("Delete Quote")
        self.assertEqual(self.question(window), "Delete quote Q-2026-0043 – Harbour villa?")
        self.answer(window, "Cancel")
        self.assertEqual(window.value_of(window.labelled("Title")), "Harbour villa")
        window.click_button("Delete Quote")
        self.question(window)
        self.answer(window, "Delete")
        window.wait_for("return !!document.querySelector('.empty-editor')")
        self.assertEqual([quote["id"] for quote in window.execute_async(INVOKE, "list_quotes", {})["ok"]], ["q-grid"])

    def test_a_new_item_of_a_long_section_is_in_view_with_the_focus_and_save_in_reach(self):
        self.start_backend()
        window = self.start_window()
        window.wait_for("return !!document.querySelector('.auth-submit')", timeout=30)
        long_quote = dict(TWO_SECTIONS, sections=[{"id": "s-long", "title": "Fit-out",
                                                   "items": [line_item(n) for n in range(1, 41)]}])
        self.assertIn("ok", window.execute_async(INVOKE, "save_quote", {"quote": long_quote}))
        self.sign_in(window)
        window.click(window.find(".quote-row"))
        window.wait_for("return !!document.querySelector('.quote-section [title=\"Add item\"]')")
        window.click(window.find(".quote-section [title='Add item']"))
        on_screen = """const e = arguments[0] ? document.querySelector(arguments[0]) : document.activeElement;
            const box = e.getBoundingClientRect();
            return box.top >= 0 && box.bottom <= innerHeight && box.height > 0;"""
        window.wait_for("return document.activeElement?.classList.contains('code-input') && "
                        "document.activeElement.value === ''")
        self.assertTrue(window.execute(on_screen, None))
        self.assertEqual(window.execute("return document.activeElement.closest('[data-row-id]').style.top"),
                         window.execute("return 40 * document.querySelector('.item-row').offsetHeight + 'px'"))
        window.keys(window.element("return document.activeElement"), "C-1")
        window.keys(window.element("return document.activeElement"), "\ue004Cable tray")
        codes = window.execute("const row = document.activeElement.closest('.item-grid'); "
                               "return [row.querySelector('.code-input').value, row.querySelector('.item-input').value]")
        self.assertEqual(codes, ["C-1", "Cable tray"])
        self.assertTrue(window.execute(on_screen, ".header-actions .save-action"))
        self.assertTrue(window.execute(on_screen, ".header-actions .ghost-action"))

        # The first row of a new section takes fast typing from the keyboard whole: the keys
        # go to the focused window as a keyboard's do, right after the row appears.
        window.click_button("Add Section")
        window.wait_for("return document.querySelectorAll('.quote-section').length === 2")
        window.click(window.element("return document.querySelectorAll('.quote-section')[1]"
                                    ".querySelector('[title=\"Add item\"]')"))
        xdotool("windowfocus", "--sync", x_window("RUDI Quote"))
        xdotool("type", "--delay", "12", "C-1\tCable tray")
        typed = window.wait_for("const row = document.querySelectorAll('.quote-section')[1]"
                                ".querySelector('.item-row .item-grid'); "
                                "const got = row && [row.querySelector('.code-input').value, "
                                "row.querySelector('.item-input').value]; "
                                "return got && got[1].endsWith('Cable tray') && got")
        self.assertEqual(typed, ["C-1", "Cable tray"])
        self.assertTrue(window.execute(on_screen, ".header-actions .save-action"))

    def test_the_dot_tells_offline_and_an_unreadable_settings_file_does_not_stop_an_export(self):
        backend = Backend(OPTIONS.port, os.path.join(self.folders.root, "backend"), USERS)
        self.addCleanup(backend.stop)
        window = self.start_window()
        self.sign_in(window)
        dot = "return getComputedStyle(document.querySelector('.status-dot')).backgroundColor"
        self.assertEqual(window.execute(dot), "rgb(10, 223, 122)")
        backend.stop()
        window.click(window.find(".quote-sidebar .primary-action"))
        self.status_line(window, "l.textContent === 'Offline mode | Sync: offline'")
        self.assertNotEqual(window.execute(dot), "rgb(10, 223, 122)")

        with open(os.path.join(self.folders.app_data, "state.json"), "wb") as out:
            out.write(b"\xef\xbb\xbf{garbage")
        window.type_into(window.labelled("Title"), "Edited right before the export")
        window.click_button("PDF", ".header-actions")
        window.click_button("Indicative Quote", ".export-dialog")
        target = os.path.join(self.folders.root, "right after the edit.pdf")
        answer_save_dialog(window, target)
        line = self.status_line(window, "l.textContent.startsWith('PDF exported: ')")
        self.assertEqual(line, f"PDF exported: {target} | Sync: offline")
        text = subprocess.run(["pdftotext", target, "-"], capture_output=True, text=True, timeout=60).stdout
        self.assertIn("Edited right before the export", text)
        with open(os.path.join(self.folders.app_data, "state.json"), encoding="utf-8") as state:
            self.assertEqual(json.load(state), {"exportDir": self.folders.root})

    def test_update_gate_shows_what_the_back_end_offers(self):
        installer = os.path.join(self.folders.root, "rudi-quote-0.2.0-setup.sh")
        with open(installer, "w") as out:
            out.write("#!/bin/sh\n")
        self.start_backend("--installer", installer, "--installer-version", "0.2.0",
                           "--release-notes", "Faster exports")
        window = self.start_window()
        window.wait_for("return !!document.querySelector('.update-copy')")
        self.assertEqual(window.execute("return document.querySelector('.update-card h1').textContent"),
                         "RUDI Quote 0.2.0")
        self.assertEqual(window.execute("return document.querySelector('.update-copy').textContent"),
                         "Faster exports")
        facts = window.execute(FACTS)
        self.assertEqual(facts["Endpoint"], f"http://127.0.0.1:{OPTIONS.port}/api")
        self.assertEqual(facts["HTTP"], "200")
        self.assertEqual(facts["Manifest"], "0.2.0")
        self.assertEqual(facts["Decision"], "update_available")
        self.assertEqual(facts["Current"], "0.1.14")
        window.click_button("Skip")
        window.wait_for("return !!document.querySelector('.auth-submit')")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--port", type=int, required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
