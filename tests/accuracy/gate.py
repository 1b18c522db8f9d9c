#!/usr/bin/python3
"""The accuracy gate: draws a frozen set of pages, reads them with the batch
command and compares each kind's character error rate with the figure stored
in figures.tsv.

Usage: gate.py GROUP FULLTEXT_OCR [--update]

GROUP is one of GROUPS: which set of the bench's page drawer, which frozen
text (text/*.txt) it draws its sentences from, how many pages of each kind
and with which seed. The same fonts, text and seed draw the same pages byte
for byte, so a kind reads the same on every run; a kind fails when it reads
worse than its stored figure by more than its tolerance (the larger of
TOLERANCE_POINTS and TOLERANCE_CHARACTERS of its text). Prints the table
either way. With --update the group's figures are measured and written
instead: a change that improves a kind stores its new figure in the same
commit.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(HERE, "..", "..", "bench", "ocr")
sys.path.insert(0, BENCH)
import cer  # noqa: E402
import render_pages  # noqa: E402

FIGURES = os.path.join(HERE, "figures.tsv")

# The message catalogs' sentences on the bench's kinds, the manuals' prose on
# the page kinds the engine was tuned on, the Qt libraries' messages (a
# source no rule was made on) in the faces no other set uses, prose with
# Hanja in parentheses in the faces that hold Hanja, and tables, receipts,
# forms, web pages and slides drawn by the browser with the Qt messages.
GROUPS = {
    "bench": {"set": "bench", "text": "messages.txt", "pages": 4, "seed": 4101},
    "pages": {"set": "pages", "text": "manuals.txt", "pages": 3, "seed": 4102},
    "faces": {"set": "faces", "text": "qt.txt", "pages": 4, "seed": 4103},
    "hanja": {"set": "hanja", "text": "hanja.txt", "pages": 4, "seed": 4104},
    "documents": {"set": None, "text": "qt.txt", "pages": 2, "seed": 4105},
}

# Runs on one machine give the same text; the tolerance covers what another
# processor's arithmetic may move (Tesseract picks its dot product by the
# instructions the processor has).
TOLERANCE_POINTS = 0.25
TOLERANCE_CHARACTERS = 3


def missing_fonts():
    wanted = render_pages.FONTS + render_pages.MORE_FONTS
    wanted += [face for face, _ in render_pages.HANJA_FACES]
    for faces in render_pages.FACES.values():
        wanted += faces
    return [f for f in wanted if not os.path.exists(f)]


def draw(group, folder):
    spec = GROUPS[group]
    drawer = ["render_pages.py", "--set", spec["set"]] if spec["set"] else ["render_documents.py"]
    subprocess.run([sys.executable, os.path.join(BENCH, drawer[0]), folder] + drawer[1:]
                   + ["--pages", str(spec["pages"]), "--seed", str(spec["seed"]),
                      "--text", os.path.join(HERE, "text", spec["text"])],
                   check=True, stdout=subprocess.DEVNULL)


def read(batch, folder):
    """{image stem: recognised text}; a page that failed reads as nothing."""
    images = sorted(os.path.join(folder, f) for f in os.listdir(folder)
                    if f.endswith((".png", ".jpg", ".tif")))
    subprocess.run([batch, "-q", "--plain", "-j", str(os.cpu_count() or 1)] + images,
                   stdout=subprocess.DEVNULL)
    texts = {}
    for image in images:
        stem = image.rsplit(".", 1)[0]
        try:
            with open(stem + ".txt", encoding="utf-8", errors="replace") as f:
                texts[stem] = f.read()
        except OSError:
            texts[stem] = ""
    return texts


def measure(batch, group):
    """{kind: (pages, errors, reference characters)}."""
    with tempfile.TemporaryDirectory() as folder:
        draw(group, folder)
        texts = read(batch, folder)
        kinds = {}
        for stem, text in sorted(texts.items()):
            kind = os.path.basename(stem).rsplit("-", 1)[0]
            with open(stem + ".gt.txt", encoding="utf-8") as f:
                errors, length = cer.errors(f.read(), text)
            pages, e, n = kinds.get(kind, (0, 0, 0))
            kinds[kind] = (pages + 1, e + errors, n + length)
        return kinds


def load():
    figures = {}
    if os.path.exists(FIGURES):
        with open(FIGURES, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                group, kind, pages, errors, characters = line.split()
                figures[(group, kind)] = (int(pages), int(errors), int(characters))
    return figures


def save(figures):
    with open(FIGURES, "w", encoding="utf-8") as f:
        f.write("# group\tkind\tpages\terrors\tcharacters (written by gate.py --update)\n")
        for (group, kind), (pages, errors, characters) in sorted(figures.items()):
            f.write(f"{group}\t{kind}\t{pages}\t{errors}\t{characters}\n")


def allowed(errors, characters):
    """The most errors a kind may have now, its stored figure given."""
    return errors + max(TOLERANCE_CHARACTERS, TOLERANCE_POINTS / 100 * characters)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("batch")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    if GROUPS[args.group]["set"] is None and shutil.which("chromium") is None:
        print("the gate's documents are drawn by chromium (bash scripts/deps installs it)")
        return 2
    missing = missing_fonts()
    if missing:
        print("the gate's pages need these fonts (bash scripts/deps installs them):", *missing,
              sep="\n  ")
        return 2
    measured = measure(args.batch, args.group)
    figures = load()
    if args.update:
        figures = {k: v for k, v in figures.items() if k[0] != args.group}
        figures.update({(args.group, kind): v for kind, v in measured.items()})
        save(figures)
    print(f"| {args.group} | pages | stored CER | CER now | most allowed | |")
    print("|---|---|---|---|---|---|")
    failed = []
    for kind, (pages, errors, characters) in sorted(measured.items()):
        stored = figures.get((args.group, kind))
        now = 100.0 * errors / max(characters, 1)
        if stored is None or stored[0] != pages or stored[2] != characters:
            failed.append(kind)
            print(f"| {kind} | {pages} | none for these pages | {now:.2f}% | | no figure |")
            continue
        most = allowed(stored[1], stored[2])
        verdict = "ok" if errors <= most else "WORSE"
        if errors > most:
            failed.append(kind)
        print(f"| {kind} | {pages} | {100.0 * stored[1] / stored[2]:.2f}% | {now:.2f}% "
              f"| {100.0 * most / characters:.2f}% | {verdict} |")
    if failed:
        print(f"{args.group}: {', '.join(failed)} read worse than stored, or have no figure "
              "for these pages (tests/accuracy/gate.py --update stores new ones)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
