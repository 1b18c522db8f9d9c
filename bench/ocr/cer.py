"""Character error rate with white space ignored."""

import re
from collections import Counter

_SPACE = re.compile(r"\s+")


def squeeze(text):
    return _SPACE.sub("", text)


def distance(a, b):
    """Levenshtein distance between two strings."""
    if len(a) < len(b):
        a, b = b, a
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1,
                               previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


def errors(reference, hypothesis):
    """(edit distance, reference length) with white space removed from both."""
    ref, hyp = squeeze(reference), squeeze(hypothesis)
    return distance(ref, hyp), len(ref)


def bag_errors(reference, hypothesis):
    """(edits, reference length) when the order of the characters is ignored:
    the characters missing or extra, a wrong one counted once, as the larger
    of the two."""
    ref, hyp = Counter(squeeze(reference)), Counter(squeeze(hypothesis))
    return max(sum((ref - hyp).values()), sum((hyp - ref).values())), sum(ref.values())


def rows_read(reference, hypothesis):
    """(rows read as rows, rows): a line of the reference (a table's row, its
    cells separated by blanks) is read as a row when one line of the
    hypothesis holds it with at most a seventh of its characters wrong, white
    space ignored; a row split over two lines or run into another is not."""
    rows = [squeeze(line) for line in reference.splitlines() if line.strip()]
    lines = [squeeze(line) for line in hypothesis.splitlines() if line.strip()]
    found = 0
    for row in rows:
        allowed = len(row) // 7
        found += any(abs(len(line) - len(row)) <= allowed and distance(row, line) <= allowed
                     for line in lines)
    return found, len(rows)
