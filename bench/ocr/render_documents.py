#!/usr/bin/python3
"""Draws documents that are not prose, laid out by a browser engine: ruled
office tables, thermal receipts, application forms, web articles, slides,
messenger screenshots and pages of a book, some of them then scanned (a
slight skew, noise, JPEG; a book with its binding's shadow) or photographed
lying on a desk. Each is an HTML page
made here from data made up here and sentences of a text file, drawn by
Debian's chromium in headless mode, with its text in the order a reader
wants it: a table row by row, its cells left to right on one line; a
receipt's or a form's row (an item and its price, a label and its answer)
on one line; a web page's menu, article, side panel and footer; a slide's
title, then its boxes left to right; a chat's messages top to bottom, each
sender's name, the message, its time; a book page's running header, its
paragraphs, then its footnotes. Bullets, check boxes, avatars and
rules are not text.

Usage: render_documents.py OUT_DIR [--pages N] [--seed S] [--text FILE]
Writes OUT_DIR/<kind>-<n>.png (.jpg for the scanned and photographed kinds) and
OUT_DIR/<kind>-<n>.gt.txt.
"""

import argparse
import html
import os
import random
import re
import subprocess
import tempfile

import numpy as np
from PIL import Image, ImageFilter

from render_pages import photograph_on_desk

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TEXT = os.path.join(HERE, "..", "..", "tests", "accuracy", "text", "qt.txt")

KINDS = ["table", "tablescan", "receipt", "form", "formscan", "web", "slide", "chat",
         "receiptphoto", "formphoto", "book"]

# Faces by their fontconfig names; each document takes one at random.
FACES = ["NanumGothic", "NanumBarunGothic", "NanumSquare", "Noto Sans CJK KR", "UnDotum",
         "Baekmuk Gulim", "NanumMyeongjo", "Noto Serif CJK KR", "UnBatang", "LexiGulim"]

FAMILY = "김이박최정강조윤장임한오서신권황안송류홍"
GIVEN = "민서준예지도하현우수연진영성재은정태경희동규"
PLACES = ["서울특별시 종로구 세종대로", "부산광역시 해운대구 센텀로", "대구광역시 중구 동성로",
          "인천광역시 연수구 컨벤시아대로", "광주광역시 서구 상무대로", "대전광역시 유성구 대학로",
          "경기도 수원시 팔달구 효원로", "강원특별자치도 춘천시 중앙로"]
GOODS = ["유기농 우유", "통밀 식빵", "아메리카노", "카페라테", "생수 2L", "계란 한 판", "두부",
         "김치찌개", "된장찌개", "비빔밥", "떡볶이", "순대", "김밥", "라면", "사과 1kg", "바나나",
         "딸기우유", "감자칩", "초코파이", "녹차", "볼펜 세트", "A4 복사용지", "스테이플러",
         "물티슈", "치약", "샴푸", "고무장갑", "건전지 AA", "우산", "마스크 10매"]
DEPARTMENTS = ["총무팀", "인사팀", "재무팀", "영업1팀", "영업2팀", "기획팀", "연구개발팀", "품질관리팀",
               "고객지원팀", "홍보팀"]
STATES = ["완료", "진행 중", "대기", "보류", "검토 중", "승인", "반려"]
SITE_MENU = ["홈", "뉴스", "경제", "사회", "문화", "스포츠", "오피니언", "포토"]
FORM_LABELS = ["성명", "생년월일", "주소", "연락처", "이메일", "소속", "직위", "신청 사유",
               "희망 일자", "비고"]


def person(rng):
    return rng.choice(FAMILY) + rng.choice(GIVEN) + rng.choice(GIVEN)


def date(rng):
    return f"{rng.randint(2019, 2026)}.{rng.randint(1, 12):02d}.{rng.randint(1, 28):02d}"


def money(rng, low=1, high=300):
    return f"{rng.randint(low, high) * 100:,}"


def phone(rng):
    return f"010-{rng.randint(1000, 9999)}-{rng.randint(1000, 9999)}"


def esc(text):
    return html.escape(text)


def load_sentences(path):
    with open(path, encoding="utf-8") as f:
        lines = [re.sub(r"\s+", " ", line).strip() for line in f]
    return [line for line in lines if 10 <= len(line) <= 90]


def phrase(rng, pool, words):
    """A few words from one sentence of the pool."""
    sentence = rng.choice(pool).split()
    start = rng.randint(0, max(0, len(sentence) - words))
    return " ".join(sentence[start:start + words])


def page(face, size, body, style=""):
    return (f"<!DOCTYPE html><html><head><meta charset='utf-8'><style>"
            f"body{{margin:0;background:#fff;color:#111;font-family:'{face}';"
            f"font-size:{size}px;line-height:1.45}}{style}</style></head>"
            f"<body>{body}</body></html>")


def render_table(rng, pool, face):
    """A ruled office table: a title, a shaded header row, rows of names,
    departments, dates, sums and notes (some long enough to wrap in their
    cell), and now and then a cell merged over two rows."""
    columns = rng.randint(4, 6)
    heads = ["번호", "성명", "부서", "일자", "금액", "상태", "비고"]
    heads = heads[:columns - 1] + ["비고"]
    rows = []
    for n in range(rng.randint(7, 12)):
        cells = [str(n + 1), person(rng), rng.choice(DEPARTMENTS), date(rng), money(rng, 10, 9999),
                 rng.choice(STATES)][:columns - 1]
        cells.append(phrase(rng, pool, rng.choice([1, 2, 3, 6])))
        rows.append(cells)
    merge = rng.random() < 0.5 and len(rows) > 4
    merged_at = rng.randint(1, len(rows) - 3)
    title = phrase(rng, pool, 3) + " 현황"
    truth = [title, " ".join(heads)]
    body = [f"<h2 style='font-size:1.4em'>{esc(title)}</h2>",
            "<table style='border-collapse:collapse;width:100%'>",
            "<tr>" + "".join(f"<th style='background:#ddd'>{esc(h)}</th>" for h in heads) + "</tr>"]
    for n, cells in enumerate(rows):
        out = []
        for c, cell in enumerate(cells):
            if merge and c == 2 and n == merged_at + 1:
                continue
            span = " rowspan='2'" if merge and c == 2 and n == merged_at else ""
            out.append(f"<td{span}>{esc(cell)}</td>")
        body.append("<tr>" + "".join(out) + "</tr>")
        shown = [cell for c, cell in enumerate(cells)
                 if not (merge and c == 2 and n == merged_at + 1)]
        truth.append(" ".join(shown))
    body.append("</table>")
    style = ("body{padding:70px 60px}th,td{border:1px solid #222;padding:6px 8px;"
             "text-align:left;vertical-align:middle}")
    return page(face, rng.randint(12, 15), "".join(body), style), truth, (827, 1169)


def render_receipt(rng, pool, face):
    """A thermal receipt, 58 or 80 mm wide: the shop, its address and the
    date, then one row per item (name, quantity, amount), dashed rules and
    the total."""
    shop = rng.choice(["행복", "우리", "하나", "새롬", "푸른", "온누리"]) + rng.choice(
        ["마트", "편의점", "식당", "문구", "카페"])
    width = rng.choice([190, 280])
    items = [(rng.choice(GOODS), rng.randint(1, 4), rng.randint(5, 120) * 100)
             for _ in range(rng.randint(4, 9))]
    total = sum(q * p for _, q, p in items)
    head = [shop, rng.choice(PLACES) + f" {rng.randint(1, 300)}", "TEL " + phone(rng),
            date(rng) + f" {rng.randint(8, 22):02d}:{rng.randint(0, 59):02d}"]
    truth = list(head) + ["품명 수량 금액"]
    rule = "<div style='border-top:1px dashed #333;margin:4px 0'></div>"
    row = ("<div style='display:flex;justify-content:space-between'><span style='flex:1'>{}"
           "</span><span style='width:2.5em;text-align:right'>{}</span>"
           "<span style='width:5.5em;text-align:right'>{}</span></div>")
    body = [f"<div style='text-align:center;font-size:1.3em'>{esc(shop)}</div>"]
    body += [f"<div style='text-align:center'>{esc(line)}</div>" for line in head[1:]]
    body += [rule, row.format("품명", "수량", "금액"), rule]
    for name, quantity, price in items:
        body.append(row.format(esc(name), quantity, f"{quantity * price:,}"))
        truth.append(f"{name} {quantity} {quantity * price:,}")
    body += [rule, row.format("합계", "", f"{total:,}")]
    truth.append(f"합계 {total:,}")
    tax = total // 11
    body.append(row.format("부가세", "", f"{tax:,}"))
    truth.append(f"부가세 {tax:,}")
    body += [rule, "<div style='text-align:center'>감사합니다</div>"]
    truth.append("감사합니다")
    style = f"body{{padding:16px 10px;width:{width}px}}"
    return page(face, rng.choice([11, 12, 13]), "".join(body), style), truth, (width + 20, 900)


def render_form(rng, pool, face):
    """An application form: a title, then rows of a shaded label cell and a
    typed answer, one row with check boxes, a signature line."""
    labels = rng.sample(FORM_LABELS, rng.randint(6, 9))
    answers = {"성명": person(rng), "생년월일": date(rng), "주소": rng.choice(PLACES) + " 12",
               "연락처": phone(rng), "이메일": f"user{rng.randint(10, 999)}@example.kr",
               "소속": rng.choice(DEPARTMENTS), "직위": rng.choice(["사원", "대리", "과장", "팀장"]),
               "비고": phrase(rng, pool, 3), "희망 일자": date(rng)}
    title = rng.choice(["교육 신청서", "휴가 신청서", "출장 신청서", "회원 가입 신청서", "장비 대여 신청서"])
    truth = [title]
    body = [f"<h1 style='text-align:center;font-size:1.8em;letter-spacing:0.3em'>{esc(title)}</h1>",
            "<table style='border-collapse:collapse;width:100%'>"]
    for label in labels:
        answer = answers.get(label) or phrase(rng, pool, 5)
        body.append(f"<tr><th style='background:#e4e4e4;width:22%'>{esc(label)}</th>"
                    f"<td>{esc(answer)}</td></tr>")
        truth.append(f"{label} {answer}")
    options = rng.sample(["오전", "오후", "종일", "온라인", "방문", "기타"], 3)
    checked = rng.randrange(3)
    boxes = "".join(
        f"<span style='display:inline-block;width:0.8em;height:0.8em;border:1px solid #000;"
        f"margin:0 0.3em 0 1em;{'background:#000' if i == checked else ''}'></span>{esc(o)}"
        for i, o in enumerate(options))
    body.append(f"<tr><th style='background:#e4e4e4'>구분</th><td>{boxes}</td></tr></table>")
    truth.append("구분 " + " ".join(options))
    sentence = phrase(rng, pool, 8)
    body.append(f"<p style='margin-top:40px'>{esc(sentence)}</p>")
    truth.append(sentence)
    signed = date(rng)
    body.append(f"<p style='text-align:right;margin-top:30px'>{esc(signed)}</p>")
    signer = f"신청인 {person(rng)} (서명)"
    body.append(f"<p style='text-align:right'>{esc(signer)}</p>")
    truth += [signed, signer]
    style = ("body{padding:80px 70px}th,td{border:1px solid #222;padding:12px 10px;"
             "text-align:left}")
    return page(face, rng.randint(13, 16), "".join(body), style), truth, (827, 1169)


def render_web(rng, pool, face):
    """An article page at a screen's resolution: the site's name and menu
    bar, the article (title, a small grey byline, paragraphs), a side panel
    of headlines, a footer in small grey print."""
    site = rng.choice(["한빛", "새날", "열린", "바른"]) + rng.choice(["일보", "뉴스", "신문"])
    menu = rng.sample(SITE_MENU, 6)
    title = phrase(rng, pool, 6)
    byline = f"{person(rng)} 기자 입력 {date(rng)}"
    paragraphs = [" ".join(rng.choice(pool) for _ in range(rng.randint(2, 4)))
                  for _ in range(rng.randint(3, 5))]
    side = [phrase(rng, pool, 4) for _ in range(rng.randint(4, 6))]
    footer = [f"{site} 서울시 중구 세종대로 {rng.randint(1, 200)} 대표전화 02-{rng.randint(100, 999)}-"
              f"{rng.randint(1000, 9999)}", f"Copyright {site}. All rights reserved."]
    truth = [site, " ".join(menu), title, byline] + paragraphs + ["많이 본 뉴스"] + side + footer
    body = (f"<div style='padding:14px 30px;font-size:1.6em;font-weight:bold'>{esc(site)}</div>"
            "<div style='background:#1d3f73;color:#fff;padding:8px 30px'>"
            + "".join(f"<span style='margin-right:28px'>{esc(m)}</span>" for m in menu)
            + "</div><div style='display:flex;padding:20px 30px'>"
            "<div style='flex:1;margin-right:40px'>"
            f"<h1 style='font-size:1.7em;margin:0 0 8px'>{esc(title)}</h1>"
            f"<div style='color:#888;font-size:0.8em;margin-bottom:16px'>{esc(byline)}</div>"
            + "".join(f"<p>{esc(p)}</p>" for p in paragraphs)
            + "</div><div style='width:240px;border-left:1px solid #ccc;padding-left:20px'>"
            "<div style='font-weight:bold;margin-bottom:8px'>많이 본 뉴스</div>"
            + "".join(f"<div style='margin-bottom:10px'>{esc(s)}</div>" for s in side)
            + "</div></div><div style='border-top:1px solid #ccc;color:#888;font-size:0.8em;"
            "padding:14px 30px'>" + "".join(f"<div>{esc(f)}</div>" for f in footer) + "</div>")
    return page(face, rng.choice([14, 15, 16]), body), truth, (1100, 1300)


def render_slide(rng, pool, face):
    """A 1280 x 720 slide: a title, two boxes side by side with a heading and
    bulleted points each, a page number."""
    title = phrase(rng, pool, 5)
    boxes = [(phrase(rng, pool, 2), [phrase(rng, pool, rng.randint(3, 5))
                                     for _ in range(rng.randint(2, 4))]) for _ in range(2)]
    colour = rng.choice(["#1d3f73", "#0b6e4f", "#7a1f3d", "#333"])
    truth = [title]
    body = [f"<div style='background:{colour};color:#fff;padding:28px 50px;font-size:2.2em;"
            f"font-weight:bold'>{esc(title)}</div><div style='display:flex;padding:30px 40px'>"]
    for heading, points in boxes:
        body.append("<div style='flex:1;margin:0 14px;border:2px solid #bbb;border-radius:12px;"
                    f"padding:16px 24px'><div style='font-size:1.3em;font-weight:bold;"
                    f"color:{colour}'>{esc(heading)}</div><ul>"
                    + "".join(f"<li style='margin:10px 0'>{esc(p)}</li>" for p in points)
                    + "</ul></div>")
        truth += [heading] + points
    number = str(rng.randint(2, 30))
    body.append(f"</div><div style='position:absolute;right:40px;bottom:24px;color:#888'>"
                f"{number}</div>")
    truth.append(number)
    return page(face, rng.choice([20, 22, 24]), "".join(body)), truth, (1280, 720)


def render_book(rng, pool, face):
    """A page of a book: a running header (the chapter's title and the page
    number at the outer edge), paragraphs of justified prose with their first
    line indented, one or two of them with a footnote's number raised after a
    word, and the footnotes under a short rule at the foot in smaller type.
    Scanned later with the binding's shadow."""
    chapter = f"제{rng.randint(1, 12)}장 " + phrase(rng, pool, 3)
    number = str(rng.randint(12, 380))
    even = int(number) % 2 == 0
    header = [number, chapter] if even else [chapter, number]
    notes = [rng.choice(pool) for _ in range(rng.randint(1, 2))]
    # As much prose as the page holds above its footnotes: about 26 lines of
    # 32 characters.
    paragraphs, budget = [], 850
    while budget > 60:
        sentences = [rng.choice(pool) for _ in range(rng.randint(2, 4))]
        while sum(map(len, sentences)) > budget and len(sentences) > 1:
            sentences.pop()
        paragraphs.append(" ".join(sentences).split())
        budget -= sum(map(len, sentences)) + 30
    truth = [" ".join(header)]
    body = ["<div style='display:flex;justify-content:space-between;font-size:0.8em;"
            "margin-bottom:2.2em'>" + "".join(f"<span>{esc(h)}</span>" for h in header) + "</div>"]
    marked = sorted(rng.sample(range(len(paragraphs)), len(notes)))
    for n, words in enumerate(paragraphs):
        shown = list(words)
        if n in marked:
            at = rng.randrange(len(words))
            mark = f"{marked.index(n) + 1})"
            words = words[:at] + [words[at] + mark] + words[at + 1:]
            shown = (shown[:at] + [esc(shown[at]) + f"<sup style='font-size:0.6em'>{mark}</sup>"]
                     + [esc(w) for w in shown[at + 1:]])
        else:
            shown = [esc(w) for w in shown]
        body.append("<p style='text-indent:1em;text-align:justify;margin:0 0 0.3em'>"
                    + " ".join(shown) + "</p>")
        truth.append(" ".join(words))
    body.append("<div style='position:absolute;left:60px;right:60px;bottom:50px;"
                "font-size:0.75em'><div style='width:30%;border-top:1px solid #333;"
                "margin-bottom:0.6em'></div>"
                + "".join(f"<div>{n + 1}) {esc(note)}</div>" for n, note in enumerate(notes))
                + "</div>")
    truth += [f"{n + 1}) {note}" for n, note in enumerate(notes)]
    style = "body{padding:55px 60px 0}p{line-height:1.7}"
    return page(face, rng.choice([13, 14]), "".join(body), style), truth, (560, 794)


def bound(img, rng, nrng):
    """The book page scanned lying open, a little turned on the glass: the
    binding's shadow darkening the inner edge of the picture and the lines
    there bent toward the spine, blurred and noisy, in gray."""
    angle = rng.choice([-1, 1]) * rng.uniform(0.2, 0.8)
    gray = img.convert("L").rotate(angle, resample=Image.BICUBIC, expand=True, fillcolor=255)
    a = np.asarray(gray).astype(np.float32)
    h, w = a.shape
    # The inner edge is the left one on a right-hand page; either, here.
    left = rng.random() < 0.5
    zone = int(w * rng.uniform(0.14, 0.22))
    x = np.arange(w, dtype=np.float32)
    near = np.clip(1 - (x if left else w - 1 - x) / zone, 0, 1)
    # The paper curves down into the spine: lines near it bend away from
    # the page's middle, more at the top and foot.
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    bend = rng.uniform(6, 14) * near[None, :] ** 2 * (yy - h / 2) / (h / 2)
    src = np.clip(np.rint(yy - bend), 0, h - 1).astype(np.int64)
    a = a[src, xx.astype(np.int64)]
    a = a * (1 - rng.uniform(0.45, 0.65) * near ** 1.5)[None, :]
    gray = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))
    a = np.asarray(gray.filter(ImageFilter.GaussianBlur(0.6))).astype(np.float32)
    a = a * 0.88 + 22 + nrng.normal(0, 7, (h, w))
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))


# A messenger's colours: the room's ground, the others' bubbles, one's own
# bubbles and their text.
CHAT_THEMES = [("#b2c7d9", "#fff", "#fee500", "#111"), ("#fff", "#e9e9eb", "#3478f6", "#fff"),
               ("#f2f3f5", "#fff", "#5b7cfa", "#fff"), ("#9bbbd4", "#fff", "#ffeb33", "#111")]


def chat_time(rng):
    return f"{rng.choice(['오전', '오후'])} {rng.randint(1, 12)}:{rng.randint(0, 59):02d}"


def render_chat(rng, pool, face):
    """A messenger's screenshot on a phone: the room's name, a date label
    (white on grey), then messages top to bottom: the others' on the left
    under a round avatar and their name, one's own on the right in coloured
    bubbles, each with a small grey time beside it."""
    ground, theirs, mine, ink = rng.choice(CHAT_THEMES)
    people = [person(rng) for _ in range(rng.randint(1, 3))]
    room = people[0] if len(people) == 1 else rng.choice(DEPARTMENTS) + " 단톡방"
    day = f"{rng.randint(2019, 2026)}년 {rng.randint(1, 12)}월 {rng.randint(1, 28)}일"
    truth = [room, day]
    body = [f"<div style='background:#fff;padding:12px 16px;font-weight:bold;"
            f"border-bottom:1px solid #ddd'>{esc(room)}</div><div style='padding:8px 10px'>",
            "<div style='text-align:center;margin:10px 0'><span style='background:rgba(0,0,0,.25);"
            f"color:#fff;border-radius:10px;padding:2px 10px;font-size:0.8em'>{esc(day)}</span></div>"]
    bubble = "max-width:68%;border-radius:12px;padding:7px 10px;word-break:keep-all"
    stamp = "color:#666;font-size:0.72em;margin:0 5px;white-space:nowrap"
    last = None
    for _ in range(rng.randint(5, 8)):
        text = phrase(rng, pool, rng.choice([2, 3, 5, 9, 14]))
        time = chat_time(rng)
        who = rng.choice(people + ["me"])
        if who == "me":
            body.append("<div style='display:flex;justify-content:flex-end;align-items:flex-end;"
                        f"margin:8px 0'><span style='{stamp}'>{esc(time)}</span><div style='"
                        f"{bubble};background:{mine};color:{ink}'>{esc(text)}</div></div>")
            truth += [text, time]
        else:
            hue = rng.randint(0, 359)
            avatar = (f"<div style='width:36px;height:36px;border-radius:14px;flex:none;"
                      f"background:hsl({hue},45%,70%);margin-right:8px'></div>")
            name = "" if who == last else (f"<div style='font-size:0.8em;color:#333;"
                                           f"margin-bottom:3px'>{esc(who)}</div>")
            body.append(f"<div style='display:flex;margin:8px 0'>{avatar if name else ''}"
                        f"<div style='{'' if name else 'margin-left:44px;'}max-width:80%'>{name}"
                        "<div style='display:flex;align-items:flex-end'><div style='"
                        f"{bubble.replace('68%', '100%')};background:{theirs}'>{esc(text)}</div>"
                        f"<span style='{stamp}'>{esc(time)}</span></div></div></div>")
            truth += ([who] if name else []) + [text, time]
        last = who
    body.append("</div>")
    return (page(face, rng.choice([13, 14, 15]), "".join(body), f"body{{background:{ground}}}"),
            truth, (360, 740))


def shoot(document, size, scale, out):
    """Draws the HTML `document` in a window of `size` CSS pixels at `scale`
    device pixels each, into the PNG `out`."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "page.html")
        with open(source, "w", encoding="utf-8") as f:
            f.write(document)
        subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                        "--hide-scrollbars", f"--force-device-scale-factor={scale}",
                        f"--window-size={size[0]},{size[1]}", f"--screenshot={out}",
                        "file://" + source], check=True, capture_output=True, timeout=120)


def trim_bottom(img, margin):
    """The image cut below its last row of ink, `margin` rows kept."""
    a = np.asarray(img.convert("L"))
    rows = np.where((a < 200).any(axis=1))[0]
    if len(rows) == 0:
        return img
    return img.crop((0, 0, img.width, min(img.height, rows[-1] + margin)))


def scan(img, rng, nrng):
    """The page printed and scanned: turned by up to 1.2 degrees, a little
    blurred and noisy, in gray."""
    gray = img.convert("L")
    angle = rng.choice([-1, 1]) * rng.uniform(0.4, 1.2)
    gray = gray.rotate(angle, resample=Image.BICUBIC, expand=True, fillcolor=255)
    gray = gray.filter(ImageFilter.GaussianBlur(0.7))
    a = np.asarray(gray).astype(np.float32)
    a = a * 0.85 + 25 + nrng.normal(0, 9, a.shape)
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))


def thermal(img, nrng):
    """Thermal print: grey-brown ink, uneven."""
    a = np.asarray(img.convert("L")).astype(np.float32)
    a = 255 - (255 - a) * nrng.uniform(0.6, 0.85) + nrng.normal(0, 5, a.shape)
    return Image.fromarray(np.clip(a, 0, 255).astype(np.uint8))


DRAW = {"table": render_table, "tablescan": render_table, "receipt": render_receipt,
        "form": render_form, "formscan": render_form, "web": render_web, "slide": render_slide,
        "chat": render_chat, "receiptphoto": render_receipt, "formphoto": render_form,
        "book": render_book}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--pages", type=int, default=3, help="documents per kind")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--text", default=DEFAULT_TEXT)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    pool = load_sentences(args.text)
    rng = random.Random(args.seed)
    nrng = np.random.default_rng(args.seed)
    for kind in KINDS:
        for n in range(args.pages):
            face = rng.choice(FACES)
            document, truth, size = DRAW[kind](rng, pool, face)
            # Screens at 1x and 2x; paper at about 200 and 300 dpi; receipts
            # as a 203 dpi thermal printer prints them.
            scale = {"web": [1, 2], "slide": [1, 1.5], "receipt": [2, 2], "receiptphoto": [2, 2],
                     "chat": [1, 2]}.get(kind, [2, 3])[n % 2]
            stem = os.path.join(args.out, f"{kind}-{n}")
            shoot(document, size, scale, stem + ".png")
            img = Image.open(stem + ".png").convert("RGB")
            if kind.startswith("receipt"):
                img = thermal(trim_bottom(img, 40), nrng)
            elif kind in ("web", "chat"):
                img = trim_bottom(img, 30)
            if kind.endswith("scan"):
                os.remove(stem + ".png")
                scan(img, rng, nrng).save(stem + ".jpg", quality=80)
            elif kind == "book":
                os.remove(stem + ".png")
                bound(img, rng, nrng).save(stem + ".jpg", quality=85)
            elif kind.endswith("photo"):
                # Photographed lying on a desk, the picture a little larger
                # than the sheet, as a phone frames it.
                os.remove(stem + ".png")
                size = (int(img.width * 1.09), int(img.height * 1.03))
                photograph_on_desk(img.convert("L"), rng, nrng, size).save(stem + ".jpg",
                                                                           quality=85)
            else:
                # Screens keep their colours; paper is gray.
                (img if kind in ("web", "slide", "chat") else img.convert("L")).save(stem + ".png")
            with open(stem + ".gt.txt", "w", encoding="utf-8") as f:
                f.write("\n".join(truth) + "\n")


if __name__ == "__main__":
    main()
