"""The page in the real desktop window: the update gate asks the back end, and sign-in, the
forced password change and the first synchronisation reach the development backend through
the relay; the editor's fields take real key events, and its item grid fits the window.

Run as: test_desktop_page.py --app RUDI_QUOTE_AUTOMATION --port PORT (inside with_xvfb.sh).
PORT is the one of the backend base URL compiled into the page.
"""

import argparse
import json
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from backend import Backend  # noqa: E402
from driver import BACKSPACE, CONTROL, END, LEFT, NO_MODIFIER, RIGHT, SHIFT, Folders, start  # noqa: E402

OPTIONS = None
with open(os.path.join(HERE, "..", "backend", "seed.json"), encoding="utf-8") as seed:
    USERS = json.load(seed)["users"]

FACTS = """return Object.fromEntries([...document.querySelectorAll('.update-facts dt')]
  .map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));"""

# Calls a command through the page bridge and hands back {ok: result} or {error: rejection}.
INVOKE = """const done = arguments[arguments.length - 1];
window.__RUDI_BRIDGE__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ok: value}), (error) => done({error: String(error)}));"""

# What a field shows, whether it holds text that is no number yet, and where its caret stands
# (none for a number field).
FIELD_STATE = """const input = document.querySelector(arguments[0]);
const caret = input.type === 'text' ? [input.selectionStart, input.selectionEnd] : null;
return [input.value, input.validity.badInput, caret];"""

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

    def test_signs_in_through_the_relay_when_no_update_is_offered(self):
        self.start_backend()
        window = self.start_window()
        self.assertIn("Synced | Sync: synced", self.sign_in(window))

    def test_editor_fields_keep_what_is_typed_key_by_key(self):
        self.start_backend()
        window = self.start_window()
        self.sign_in(window)
        window.click(window.find(".quote-sidebar .primary-action"))
        window.wait_for("return !!document.querySelector('.quote-editor')")
        window.click_button("Add Section")
        window.wait_for("return !!document.querySelector('.quote-section')")
        window.click(window.find(".quote-section [title='Add item']"))
        window.wait_for("return !!document.querySelector('.quote-section [aria-label=Qty]')")

        def keys(css, text):
            window.keys(window.find(css), text)
            return window.execute(FIELD_STATE, css)

        # An emptied field shows "0", which the next key replaces: each key with what the
        # field then shows and whether its text is no number yet.
        for label, typed in [("Qty", [("-", "", True), ("3", "-3", False)]),
                             ("Price", [("1", "1", False), ("2", "12", False), (".", "12", False),
                                        ("5", "12.5", False)])]:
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
            self.assertEqual([first[column][1] for column in (0, 4, 5, 6, 7)], [88, 78, 90, 118, 42])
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
