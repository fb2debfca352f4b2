#!/usr/bin/python3
"""The user guide built into the resource folder is a PDF that pdfinfo
reads, with the guide's title and more than one page.

    check_user_guide.py PDF GUIDE_TXT"""

import subprocess
import sys

pdf, source = sys.argv[1:3]
with open(source, encoding="utf-8") as f:
    title = f.readline()[2:].strip()
info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True)
if info.returncode != 0:
    sys.exit(f"pdfinfo: {info.stderr.strip()}")
fields = dict(line.split(":", 1) for line in info.stdout.splitlines() if ":" in line)
got_title = fields.get("Title", "").strip()
pages = int(fields.get("Pages", "0"))
if got_title != title:
    sys.exit(f"title {got_title!r}, expected {title!r}")
if pages < 2:
    sys.exit(f"{pages} pages")
print(f"{title}: {pages} pages")
