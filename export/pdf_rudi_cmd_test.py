"""Exports a stored quote as PDF through rudi-cmd, the same dispatcher, store and save-dialog
answer as the window, and reads the written files back with qpdf and pdftotext. Runs in a time
zone far from UTC so the printed date must be the UTC one.

Usage: pdf_rudi_cmd_test.py RUDI_CMD"""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

RUDI_CMD = sys.argv.pop(1)


class ExportThroughRudiCmd(unittest.TestCase):
    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="rudi-pdf-cmd-"))
        self.env = dict(os.environ, XDG_DATA_HOME=str(self.home), TZ="Pacific/Kiritimati")
        quote = {"id": "q-pdf", "title": "Villa (East)", "code": "VQ-9", "currency": "AED",
                 "createdAt": "2026-01-01T00:00:00Z", "updatedAt": "2026-01-01T00:00:00Z",
                 "sections": [{"id": "s", "title": "Hall", "items": [
                     {"id": "i", "code": "L-1", "item": "Wall light", "supplier": "Acme",
                      "url": "", "quantity": 2.5, "price": 40}]}]}
        code, answer = self.run_cmd("save_quote", {"quote": quote})
        self.assertEqual(code, 0, answer)

    def tearDown(self):
        shutil.rmtree(self.home)

    def run_cmd(self, name, args, *extra):
        done = subprocess.run([RUDI_CMD, name, json.dumps(args), *extra], env=self.env,
                              capture_output=True, text=True, timeout=60)
        return done.returncode, json.loads(done.stdout)

    def text_of(self, pdf):
        return subprocess.run(["pdftotext", "-q", str(pdf), "-"], capture_output=True,
                              text=True, check=True).stdout

    def test_both_types_export_and_read_back(self):
        today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
        for document_type, expected in (
                ("boq", ["VQ-9 - Villa (East) - BOQ Advice", "Generated: " + today, "2 units"]),
                ("BOQ", ["Indicative Spec / Costing", today, "AED 100.00", "2.50"])):
            target = self.home / "out" / (document_type + ".pdf")
            target.parent.mkdir(exist_ok=True)
            code, answer = self.run_cmd("export_quote_pdf",
                                        {"id": "q-pdf", "documentType": document_type},
                                        "--save-as", str(target))
            self.assertEqual((code, answer), (0, str(target)))
            subprocess.run(["qpdf", "--check", str(target)], check=True,
                           stdout=subprocess.DEVNULL)
            text = self.text_of(target)
            for line in expected:
                self.assertIn(line, text)
        state = json.loads((self.home / "com.rudi.quote" / "state.json").read_text())
        self.assertEqual(state, {"exportDir": str(self.home / "out")})
        self.assertEqual(sorted(p.name for p in (self.home / "out").iterdir()),
                         ["BOQ.pdf", "boq.pdf"])

    def test_every_character_comes_back_as_typed(self):
        texts = ["Pendant \u2014 hand-blown glass, \u00d8 450 mm", "3x1.5mm\u00b2", "360\u00b0",
                 "800\u00d7450", "\u0645\u0635\u0628\u0627\u062d \u0633\u0642\u0641",
                 "\u05de\u05e0\u05d5\u05e8\u05d4", "\u540a\u706f",
                 "\u0421\u0432\u0435\u0442\u0438\u043b\u044c\u043d\u0438\u043a"]
        quote = {"id": "q-all", "title": "Villa " + texts[4], "code": "VQ-10", "currency": "\u20ac",
                 "createdAt": "2026-01-01T00:00:00Z", "updatedAt": "2026-01-01T00:00:00Z",
                 "sections": [{"id": "s", "title": texts[7], "items": [
                     {"id": str(i), "code": "L-%d" % i, "item": text, "supplier": "Acme",
                      "url": "", "quantity": 1, "price": 1250} for i, text in enumerate(texts)]}]}
        self.assertEqual(self.run_cmd("save_quote", {"quote": quote})[0], 0)
        for document_type in ("indicative", "boq"):
            target = self.home / (document_type + ".pdf")
            code, _ = self.run_cmd("export_quote_pdf",
                                   {"id": "q-all", "documentType": document_type},
                                   "--save-as", str(target))
            self.assertEqual(code, 0)
            subprocess.run(["qpdf", "--check", str(target)], check=True,
                           stdout=subprocess.DEVNULL)
            # pdftotext marks right-to-left runs with embedding controls; wrapped texts are
            # read with one blank for each line break.
            text = " ".join(self.text_of(target)
                            .translate({c: None for c in range(0x202A, 0x202F)}).split())
            for expected in texts + (["\u20ac 1250.00"] if document_type == "indicative" else []):
                self.assertIn(expected, text)

    def test_an_existing_document_is_replaced_whole(self):
        target = self.home / "quote.pdf"
        target.write_bytes(b"x" * 400000)
        code, _ = self.run_cmd("export_quote_pdf", {"id": "q-pdf", "documentType": "boq"},
                               "--save-as", str(target))
        self.assertEqual(code, 0)
        self.assertLess(target.stat().st_size, 400000)
        subprocess.run(["qpdf", "--check", str(target)], check=True, stdout=subprocess.DEVNULL)

    def test_failures(self):
        cases = [
            ({"id": "q-pdf", "documentType": "boq"}, [], "Export cancelled"),
            ({"id": "nope", "documentType": "boq"}, ["--save-as", str(self.home / "n.pdf")],
             "Query returned no rows"),
            ({"id": "q-pdf"}, ["--save-as", str(self.home / "n.pdf")],
             "invalid args `documentType` for command `export_quote_pdf`: "
             "command export_quote_pdf missing required key documentType"),
        ]
        for args, extra, message in cases:
            self.assertEqual(self.run_cmd("export_quote_pdf", args, *extra), (1, message))
        self.assertFalse((self.home / "n.pdf").exists())
        self.assertFalse((self.home / "com.rudi.quote" / "state.json").exists())


if __name__ == "__main__":
    unittest.main()
