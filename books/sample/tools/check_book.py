#!/usr/bin/env python3
# -*- coding: utf-8 -*-
"""Check the source folder of the Lectern sample book (Python 3, standard library only).

Usage:  python3 tools/check_book.py [book-folder]

Prints a short summary and every problem found; exits with 1 if there is a problem.
"""

import base64
import binascii
import html
import os
import re
import sys
import xml.etree.ElementTree as ET

PAGES = 50
LEVELS = {1: 8, 2: 34, 3: 7}
TOTAL_MIN, TOTAL_MAX = 500 * 1024, 600 * 1024
PAGE_MIN, PAGE_MAX = 1000, 102400
EXT_LINKS_MIN, EXT_LINKS_MAX = 20, 32
INT_LINKS_MIN = 8
MEDIA_MAX = 300 * 1024
GUID = re.compile(r"^\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\}$")
MAGIC = {"png": b"\x89PNG\r\n\x1a\n", "jpg": b"\xff\xd8\xff", "gif": b"GIF8"}
CHARSET_META = '<meta http-equiv=Content-Type content="text/html; charset=windows-1251">'
ALERT = 'alert("Правильных ответов: " + n + " из " + total)'


class Checker:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.notes = []

    def fail(self, msg):
        self.problems.append(msg)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    # ------------------------------------------------------------ manifest
    def manifest(self):
        raw = open(self.path("manifest.xml"), "rb").read()
        if raw.startswith(b"\xef\xbb\xbf"):
            self.fail("manifest.xml starts with a BOM")
        if raw.lstrip().startswith(b"<?xml"):
            self.fail("manifest.xml has an XML declaration")
        if re.search(rb"(?<!\r)\n", raw) or re.search(rb"\r(?!\n)", raw):
            self.fail("manifest.xml has line endings other than CR LF")
        text = raw.decode("utf-8")
        depth = 0
        for no, line in enumerate(text.split("\r\n"), 1):
            if not line:
                continue
            body = line.lstrip(" ")
            if body.startswith("</"):
                depth -= 1
            if len(line) - len(body) != 2 * depth:
                self.fail("manifest.xml line %d: indentation %d, expected %d" % (no, len(line) - len(body), 2 * depth))
            if body.startswith("<") and not body.startswith("</") and not body.endswith("/>") and "</" not in body:
                depth += 1
        root = ET.fromstring(text)
        if root.tag != "Book":
            self.fail("root element is %s, not Book" % root.tag)
        for attr, want in (("Version", "1"), ("Author", ""), ("AuthorMail", "")):
            if root.get(attr) != want:
                self.fail("Book/@%s is %r, expected %r" % (attr, root.get(attr), want))
        if not root.get("Title"):
            self.fail("Book has no Title")
        ids = [root.get("ID")]
        parts = []  # (level, element) in document order

        def walk(el, level):
            for child in el:
                if child.tag == "Part":
                    parts.append((level, child))
                    ids.append(child.get("ID"))
                    walk(child, level + 1)
        walk(root, 1)
        for i in ids:
            if not i or not GUID.match(i):
                self.fail("ID %r is not a lower-case braced version-4 GUID" % i)
        if len(set(ids)) != len(ids):
            self.fail("IDs are not unique")
        counts = {}
        for level, _ in parts:
            counts[level] = counts.get(level, 0) + 1
        if counts != LEVELS:
            self.fail("Parts by level %s, expected %s" % (counts, LEVELS))
        if len(parts) != PAGES - 1:
            self.fail("%d Part elements, expected %d" % (len(parts), PAGES - 1))
        for _, p in parts:
            if not p.get("Title"):
                self.fail("a Part has no Title")
        self.titles = [root.get("Title")] + [p.get("Title") for _, p in parts]
        self.questions(root, parts)
        infos = root.findall("Info")
        if len(infos) != 1:
            self.fail("%d Info elements directly in Book, expected 1" % len(infos))
        else:
            info = self.b64text(infos[0].text, "Info")
            sentences = len(re.findall(r"[.!?](\s|$)", info))
            if not 2 <= sentences <= 4:
                self.fail("Info has %d sentences, expected 2 to 4" % sentences)
            if "\n" in info and "\n" in info.replace("\r\n", ""):
                self.fail("Info lines are not separated by CR LF")
        self.notes.append("manifest: %d Parts (%s by level), %d IDs" % (
            len(parts), "/".join(str(counts.get(k, 0)) for k in (1, 2, 3)), len(ids)))

    def b64text(self, value, where):
        try:
            data = base64.b64decode((value or "").strip(), validate=True)
            return data.decode("cp1251")
        except (binascii.Error, UnicodeDecodeError) as e:
            self.fail("%s is not Base64 of Windows-1251 text: %s" % (where, e))
            return ""

    def questions(self, root, parts):
        holders = [p for _, p in parts if p.find("Question") is not None]
        if len(holders) != 1:
            self.fail("%d Parts hold questions, expected 1" % len(holders))
            return
        holder = holders[0]
        level = [lv for lv, p in parts if p is holder][0]
        if level != 1:
            self.fail("the Part with questions is on level %d, expected 1" % level)
        kids = list(holder)
        tags = [k.tag for k in kids]
        if tags != ["Question"] * 13 + ["Part"]:
            self.fail("the question Part holds %s, expected 13 Question then 1 Part" % tags)
        for n, q in enumerate(holder.findall("Question"), 1):
            texts = q.findall("Text")
            answers = q.findall("Answer")
            if len(texts) != 1 or [c.tag for c in q] != ["Text"] + ["Answer"] * len(answers):
                self.fail("question %d: expected one Text followed by Answers" % n)
                continue
            self.b64text(texts[0].text, "question %d text" % n)
            if not 2 <= len(answers) <= 4:
                self.fail("question %d has %d answers" % (n, len(answers)))
            rights = 0
            for a in answers:
                if a.get("Right") not in ("true", "false"):
                    self.fail("question %d: Right=%r" % (n, a.get("Right")))
                rights += a.get("Right") == "true"
                self.b64text(a.text, "question %d answer" % n)
            if rights < 1:
                self.fail("question %d has no right answer" % n)
            want = "true" if rights > 1 else "false"
            if q.get("MultiAnswer") != want:
                self.fail("question %d: MultiAnswer=%r with %d right answers" % (n, q.get("MultiAnswer"), rights))

    # ------------------------------------------------------------ pages
    def pages(self):
        names = sorted(os.listdir(self.path("pages")))
        want = sorted("PAGE%d.html" % n for n in range(PAGES))
        if names != want:
            self.fail("pages/ holds %s" % sorted(set(names) ^ set(want)))
        self.page_text = {}
        total = 0
        for n in range(PAGES):
            p = self.path("pages", "PAGE%d.html" % n)
            if not os.path.exists(p):
                continue
            raw = open(p, "rb").read()
            total += len(raw)
            if not PAGE_MIN <= len(raw) <= PAGE_MAX:
                self.fail("PAGE%d is %d bytes" % (n, len(raw)))
            try:
                text = raw.decode("cp1251")
            except UnicodeDecodeError as e:
                self.fail("PAGE%d does not decode as Windows-1251: %s" % (n, e))
                continue
            self.page_text[n] = text
            head_end = text.find("</head>")
            meta = text.find(CHARSET_META)
            if meta < 0 or meta > head_end or meta > text.find("<style"):
                self.fail("PAGE%d: the charset meta is missing or not early in head" % n)
            for tag in ("<html>", "<head>", "<style>", "</style>", "<body", "<div class=WordSection1>", "</html>"):
                if tag not in text:
                    self.fail("PAGE%d lacks %s" % (n, tag))
            if n > 0:
                m = re.search(r"<h1[^>]*>(.*?)</h1>", text, re.S)
                heading = html.unescape(re.sub(r"\s+", " ", re.sub(r"<[^>]+>", "", m.group(1)))).strip() if m else None
                if heading != self.titles[n]:
                    self.fail("PAGE%d heading %r differs from manifest title %r" % (n, heading, self.titles[n]))
        if not TOTAL_MIN <= total <= TOTAL_MAX:
            self.fail("pages total %d bytes, expected %d..%d" % (total, TOTAL_MIN, TOTAL_MAX))
        self.notes.append("pages: %d files, %d bytes in all" % (len(self.page_text), total))

    # ------------------------------------------------------------ images
    def images(self):
        files = {}
        for name in os.listdir(self.path("images")):
            m = re.match(r"^IMG(\d+)\.(png|jpg|gif)$", name)
            if not m:
                self.fail("images/%s is not named IMG<k>.png|jpg|gif" % name)
                continue
            k = int(m.group(1))
            if k in files:
                self.fail("two files for IMG%d" % k)
            files[k] = m.group(2)
            with open(self.path("images", name), "rb") as f:
                if not f.read(8).startswith(MAGIC[m.group(2)]):
                    self.fail("images/%s content does not match its extension" % name)
        if sorted(files) != list(range(len(files))):
            self.fail("image numbers have gaps: %s" % sorted(files))
        order, users = [], {}
        for n in range(PAGES):
            text = self.page_text.get(n, "")
            for tag in re.findall(r"<img\b[^>]*>", text):
                m = re.search(r'\bsrc="([^"]*)"', tag)
                if not m or not re.match(r"^/RT_RCDATA/IMG\d+$", m.group(1)):
                    self.fail("PAGE%d: img with src %r" % (n, m.group(1) if m else None))
                    continue
                k = int(m.group(1)[len("/RT_RCDATA/IMG"):])
                if not re.search(r"\bwidth=\d+", tag) or not re.search(r"\bheight=\d+", tag):
                    self.fail("PAGE%d: IMG%d without width/height" % (n, k))
                if k not in files:
                    self.fail("PAGE%d refers to missing IMG%d" % (n, k))
                if k not in order:
                    order.append(k)
                users.setdefault(k, set()).add(n)
        if order != list(range(len(order))):
            self.fail("images are not numbered in order of first use: %s" % order)
        for k in files:
            if k not in users:
                self.fail("IMG%d is not used by any page" % k)
        cover = re.findall(r"<img\b", self.page_text.get(0, ""))
        if len(cover) != 1 or users.get(0) is None or 0 not in users[0]:
            self.fail("PAGE0 should hold exactly one picture, IMG0")
        shared_gifs = [k for k, ext in files.items() if ext == "gif" and len(users.get(k, ())) >= 3]
        if not shared_gifs:
            self.fail("no GIF (the list bullet) is shared by several pages")
        kinds = {}
        for ext in files.values():
            kinds[ext] = kinds.get(ext, 0) + 1
        self.notes.append("images: %d (%s)" % (len(files), ", ".join("%s %d" % kv for kv in sorted(kinds.items()))))

    # ------------------------------------------------------------ links
    def links(self):
        internal = external = 0
        for n, text in self.page_text.items():
            for href in re.findall(r'<a\s[^>]*?href="([^"]*)"', text):
                if href.startswith("/RT_HTML/"):
                    m = re.match(r"^/RT_HTML/PAGE(\d+)$", href)
                    if not m or not 0 <= int(m.group(1)) < PAGES:
                        self.fail("PAGE%d: bad page link %r" % (n, href))
                    internal += 1
                elif href.startswith(("http://", "https://")):
                    external += 1
                else:
                    self.fail("PAGE%d: unexpected link %r" % (n, href))
        if internal < INT_LINKS_MIN:
            self.fail("%d links between pages, expected at least %d" % (internal, INT_LINKS_MIN))
        if not EXT_LINKS_MIN <= external <= EXT_LINKS_MAX:
            self.fail("%d external links, expected %d..%d" % (external, EXT_LINKS_MIN, EXT_LINKS_MAX))
        self.notes.append("links: %d between pages, %d external" % (internal, external))

    # ------------------------------------------------------------ special pages, media, ini
    def special(self):
        forms = [n for n, t in self.page_text.items() if "<form" in t]
        if len(forms) != 1:
            self.fail("%d pages with a form, expected 1" % len(forms))
        else:
            t = self.page_text[forms[0]]
            radios = len(re.findall(r"<input type=radio", t))
            if radios < 6 or "onclick=" not in t or "<script" not in t or ALERT not in t:
                self.fail("PAGE%d: the self-check form is incomplete" % forms[0])
            self.notes.append("self-check: PAGE%d, %d radio buttons" % (forms[0], radios))
        players = [n for n, t in self.page_text.items() if "<video" in t or "<audio" in t]
        want = ['<video src="ext/video/intro.webm" width=320 height=240 controls></video>',
                '<audio src="ext/audio/privet.ogg" controls></audio>',
                '<video src="ext/video/missing.webm" controls></video>']
        if len(players) != 1 or any(w not in self.page_text[players[0]] for w in want):
            self.fail("expected one media page with the three players, found %s" % players)
        else:
            self.notes.append("media page: PAGE%d" % players[0])
        media = 0
        for rel, magic in (("ext/video/intro.webm", b"\x1a\x45\xdf\xa3"), ("ext/audio/privet.ogg", b"OggS")):
            p = self.path(*rel.split("/"))
            if not os.path.exists(p):
                self.fail("%s is missing" % rel)
                continue
            media += os.path.getsize(p)
            with open(p, "rb") as f:
                if f.read(4) != magic:
                    self.fail("%s has the wrong format" % rel)
        if os.path.exists(self.path("ext", "video", "missing.webm")):
            self.fail("ext/video/missing.webm exists but should not")
        if media > MEDIA_MAX:
            self.fail("media take %d bytes" % media)
        self.notes.append("media: %d bytes" % media)
        js = self.path("tooltip.js")
        if not os.path.exists(js) or "Lectern sample book tooltip helper" not in open(js, encoding="utf-8").read():
            self.fail("tooltip.js is missing or lacks its header")
        if any("tooltip.js" in t for t in self.page_text.values()):
            self.fail("a page includes tooltip.js")

    def ini(self):
        raw = open(self.path("book.ini"), "rb").read()
        text = raw.decode("utf-8")
        values = {}
        for line in text.splitlines():
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, sep, value = line.partition("=")
            if not sep:
                self.fail("book.ini line without '=': %r" % line)
            values[key.strip()] = value
        for key, want in (("Author", ""), ("FileVersion", "2.0.0.103"), ("ProductVersion", "2.0.0.0"),
                          ("CompanyName", "Lectern")):
            if values.get(key) != want:
                self.fail("book.ini %s=%r, expected %r" % (key, values.get(key), want))
        status = values.get("StatusText", "")
        if not status or len(status) > 85:
            self.fail("StatusText has %d characters" % len(status))
        try:
            status.encode("cp1251")
        except UnicodeEncodeError:
            self.fail("StatusText cannot be written in Windows-1251")
        self.notes.append("StatusText: %d characters" % len(status))

    def run(self):
        self.titles = []
        self.page_text = {}
        for step in (self.manifest, self.pages, self.images, self.links, self.special, self.ini):
            try:
                step()
            except (OSError, ET.ParseError, ValueError) as e:
                self.fail("%s: %s" % (step.__name__, e))
        for n in self.notes:
            print(n)
        for p in self.problems:
            print("PROBLEM:", p)
        print("%d problems" % len(self.problems))
        return 1 if self.problems else 0


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(Checker(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..")).run())
