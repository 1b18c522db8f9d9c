#!/usr/bin/python3
"""Scores the OCR engine against the tesseract command on rendered pages.

Usage: evaluate.py PAGES_DIR ENGINE_LIBRARY OCR_RUN [--skip-tesseract]
                   [--without NAME[,NAME] | --without each]

PAGES_DIR holds the pages of render_pages.py or render_documents.py. The engine runs in one process
per kind of page (its first call is the cold one, the others warm). The
tesseract command runs on every page with each setting of SETTINGS: its
defaults (-l kor), and the others, of which the best for each kind is
reported beside the defaults. The setting TIMED runs alone, one page at a
time on one thread (OMP_THREAD_LIMIT=1: tesseract's own threads wait on each
other on a busy machine, and batch users run one page per core), and its
time per page is the engine's peer; the other settings run two at a time on
one thread each, for their error rates only.
Prints a Markdown table of character error rates (white space ignored),
seconds per page, and pages per minute on all cores: the engine reads one
page at a time on all of them, the command one page per core.

With --without the engine reads every page twice, with all its readers and
rules and without those named (FTR_WITHOUT), and the table gives both error
rates and times instead of the command's; --without each does so for every
rule in turn and prints one row per rule over all the pages.
"""

import argparse
import concurrent.futures
import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cer  # noqa: E402
from render_documents import KINDS as DOCUMENT_KINDS  # noqa: E402
from render_pages import FACE_KINDS, KINDS, PAGE_KINDS, SIZE_KINDS  # noqa: E402

# Every kind the page and document drawers make, the Hanja set's one included.
ALL_KINDS = KINDS + PAGE_KINDS + SIZE_KINDS + FACE_KINDS + ["hanja"] + DOCUMENT_KINDS

DEFAULTS = "-l kor"
TIMED = "-l Hangul --psm 6"
CORES = os.cpu_count() or 1
SETTINGS = [DEFAULTS, "-l Hangul", TIMED, "-l Hangul+eng --psm 6", "-l kor --psm 4"]
# The readers and rules the engine can be run without (engine/Switches.cpp);
# the engine says on standard error when it does not know a name, and the
# run stops then.
RULES = ["kor", "hanja", "hanja-words", "english-runs", "english-line", "swallowed-words",
         "unread-ink", "faint-stop", "mend-dashes", "mend-ending", "mend-stop", "mend-comma",
         "mend-capital-i", "mend-and", "paper", "edge-masses", "shaded-edges", "grounds", "blurred-print",
         "bullets", "check-boxes", "wide-blanks", "orientation"]


def rows_share(kind, pairs):
    """The share of a document's rows read as rows (cer.rows_read), for the
    kinds read by rows: tables, receipts, forms; nothing for the others."""
    if not kind.startswith(("table", "receipt", "form")):
        return ""
    found = [cer.rows_read(reference, text) for reference, text in pairs]
    return f"{100 * sum(f for f, _ in found) / max(1, sum(n for _, n in found)):.0f}%"


def pages_of(folder, kind):
    found = glob.glob(os.path.join(folder, kind + "-*.png"))
    found += glob.glob(os.path.join(folder, kind + "-*.jpg"))
    found += glob.glob(os.path.join(folder, kind + "-*.tif"))
    return sorted(found)


def truth(image):
    with open(image.rsplit(".", 1)[0] + ".gt.txt", encoding="utf-8") as f:
        return f.read()


def run_engine(engine, runner, images, without=""):
    """Texts and seconds per image from one engine process, run without the
    rules named in `without`."""
    env = dict(os.environ, FTR_WITHOUT=without)
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([runner, engine, out] + images, check=True,
                             capture_output=True, text=True, env=env)
        if "FTR_WITHOUT" in run.stderr:
            sys.exit(run.stderr.strip())
        lines = run.stdout.split("\n")
        results = []
        for image, line in zip(images, lines):
            _, seconds, code = line.rsplit(" ", 2)
            name = os.path.join(out, os.path.basename(image) + ".txt")
            with open(name, encoding="utf-8", errors="replace") as f:
                text = f.read().replace("\r\n", "\n")
            results.append((text if code == "1" else "", float(seconds)))
        return results


def run_tesseract(setting, image, one_thread=False):
    env = dict(os.environ, OMP_THREAD_LIMIT="1") if one_thread else None
    start = time.monotonic()
    text = subprocess.run(["tesseract", image, "stdout"] + setting.split(),
                          capture_output=True, text=True, env=env).stdout
    return text, time.monotonic() - start


def throughput(engine_seconds, tesseract_seconds):
    """The time and pages-per-minute cells of a row: the engine's pages one
    after another on all cores, the command's one page per core."""
    engine = 60.0 / max(engine_seconds, 1e-9)
    tesseract = 60.0 * CORES / max(tesseract_seconds, 1e-9)
    return (f" | {tesseract_seconds:.2f} | {engine:.1f} | {tesseract:.1f}"
            f" | {engine / tesseract:.2f}")


def rate(pairs, score=cer.errors):
    dist = total = 0
    for reference, hypothesis in pairs:
        d, n = score(reference, hypothesis)
        dist += d
        total += n
    return 100.0 * dist / max(total, 1)


def warm_seconds(run):
    """The seconds of the warm calls of one engine process's `run`: the first
    call is the process's cold one, counted only for a run of one page."""
    return [s for _, s in run[1:]] or [run[0][1]]


def kinds_of(folder):
    """The kinds drawn in `folder`, with their pages and their texts."""
    for kind in ALL_KINDS:
        images = pages_of(folder, kind)
        if images:
            yield kind, images, [truth(i) for i in images]


def compare(args):
    """Prints the engine with all its rules against the engine without
    those of args.without, per kind or (for "each") per rule."""
    each = args.without == "each"
    print(f"| {'rule' if each else 'pages'} | n | engine CER | CER without | difference"
          " | s/page | s/page without |")
    print("|---|---|---|---|---|---|---|")
    kinds = list(kinds_of(args.pages))
    full = {kind: run_engine(args.engine, args.runner, images) for kind, images, _ in kinds}

    def measure(names, chosen):
        """(pairs, pairs without, warm seconds, warm seconds without)."""
        found = ([], [], [], [])
        for kind, images, refs in chosen:
            without = run_engine(args.engine, args.runner, images, names)
            for at, run in ((0, full[kind]), (1, without)):
                found[at].extend(zip(refs, [t for t, _ in run]))
                found[2 + at].extend(warm_seconds(run))
        return found

    def row(name, found):
        pairs, pairs_without, seconds, seconds_without = found
        with_rate, without_rate = rate(pairs), rate(pairs_without)
        print(f"| {name} | {len(pairs)} | {with_rate:.2f}% | {without_rate:.2f}%"
              f" | {without_rate - with_rate:+.2f} | {sum(seconds) / len(seconds):.2f}"
              f" | {sum(seconds_without) / len(seconds_without):.2f} |", flush=True)

    if each:
        for rule in RULES:
            row(f"`{rule}`", measure(rule, kinds))
        return
    total = ([], [], [], [])
    for kind in kinds:
        found = measure(args.without, [kind])
        row(kind[0], found)
        for at in range(4):
            total[at].extend(found[at])
    row("all", total)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pages")
    parser.add_argument("engine")
    parser.add_argument("runner")
    parser.add_argument("--skip-tesseract", action="store_true")
    parser.add_argument("--without", help="rules to leave out, or each")
    args = parser.parse_args()
    if args.without:
        compare(args)
        return
    peer = not args.skip_tesseract

    header = "| pages | n | engine CER | order-free | rows as rows"
    if peer:
        header += f" | `tesseract {DEFAULTS}` CER | best tesseract setting | its CER"
    header += " | engine warm s/page"
    if peer:
        header += (f" | `tesseract {TIMED}` s/page, one thread | engine pages/min"
                   f" | tesseract pages/min, {CORES} at once | engine / tesseract pages/min")
    print(header + " |")
    print("|" + "---|" * (header.count("|")))
    totals = {s: [] for s in ["engine"] + SETTINGS}
    warm_all, timed_all = [], []
    for kind, images, refs in kinds_of(args.pages):
        engine = run_engine(args.engine, args.runner, images)
        pairs = {"engine": list(zip(refs, [t for t, _ in engine]))}
        warm = warm_seconds(engine)
        warm_all.extend(warm)
        row = (f"| {kind} | {len(images)} | {rate(pairs['engine']):.2f}%"
               f" | {rate(pairs['engine'], cer.bag_errors):.2f}% | {rows_share(kind, pairs['engine'])}")
        if peer:
            timed = [run_tesseract(TIMED, i, True) for i in images]
            pairs[TIMED] = list(zip(refs, [t for t, _ in timed]))
            timed_all.extend(s for _, s in timed)
            with concurrent.futures.ThreadPoolExecutor(2) as pool:
                for setting in SETTINGS:
                    if setting == TIMED:
                        continue
                    texts = pool.map(lambda i, s=setting: run_tesseract(s, i, True)[0], images)
                    pairs[setting] = list(zip(refs, texts))
            rates = {s: rate(pairs[s]) for s in SETTINGS}
            best = min(SETTINGS, key=lambda s: rates[s])
            row += f" | {rates[DEFAULTS]:.2f}% | `{best}` | {rates[best]:.2f}%"
        for s in pairs:
            totals[s].extend(pairs[s])
        row += f" | {sum(warm) / len(warm):.2f}"
        if peer:
            row += throughput(sum(warm) / len(warm), sum(s for _, s in timed) / len(timed))
        print(row + " |", flush=True)
    row = (f"| all | {len(totals['engine'])} | {rate(totals['engine']):.2f}%"
           f" | {rate(totals['engine'], cer.bag_errors):.2f}% |")
    if peer:
        rates = {s: rate(totals[s]) for s in SETTINGS}
        best = min(SETTINGS, key=lambda s: rates[s])
        row += f" | {rates[DEFAULTS]:.2f}% | `{best}` | {rates[best]:.2f}%"
    warm = sum(warm_all) / max(len(warm_all), 1)
    row += f" | {warm:.2f}"
    if peer:
        row += throughput(warm, sum(timed_all) / max(len(timed_all), 1))
    print(row + " |")


if __name__ == "__main__":
    main()
