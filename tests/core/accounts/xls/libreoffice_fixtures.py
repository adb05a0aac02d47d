#!/usr/bin/python3
"""Has LibreOffice Calc calculate sources/workbook.fods and save it as libreoffice.xls
(Excel 97-2003, BIFF8) and libreoffice_password.xls (the same with an opening password), and
as the given path without the 5,000-character formula result, for gnumeric to read (gnumeric
cuts the last character of so long a result). Run by make_fixtures.sh; needs soffice and
python3-uno."""

import os
import shutil
import signal
import sys
import subprocess
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

HERE = os.path.dirname(os.path.abspath(__file__))


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(200):
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.3)
    raise SystemExit("LibreOffice did not start")


def main():
    profile = tempfile.mkdtemp(prefix="quillmere-lo-")
    pipe = "quillmere_fixtures_%d" % os.getpid()
    office = subprocess.Popen([
        "soffice", "--headless", "--invisible", "--norestore",
        "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
        "--accept=pipe,name=%s;urp;" % pipe], start_new_session=True)
    try:
        remote = connect(pipe)
        desktop = remote.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", remote)
        # A copy, so that LibreOffice's lock file lands in the scratch folder.
        source = os.path.join(profile, "workbook.fods")
        shutil.copy(os.path.join(HERE, "sources", "workbook.fods"), source)
        doc = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(source), "_blank", 0, (prop("Hidden", True),))
        doc.calculateAll()
        for name, filter_name, extra in [
                ("libreoffice.xls", "MS Excel 97", ()),
                ("libreoffice_password.xls", "MS Excel 97", (prop("Password", "secret"),))]:
            target = uno.systemPathToFileUrl(os.path.join(HERE, name))
            doc.storeToURL(target, (prop("FilterName", filter_name),) + extra)
        doc.Sheets.getByIndex(0).getCellRangeByName("E11").setString("")
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(sys.argv[1])),
                       (prop("FilterName", "MS Excel 97"),))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes down with the office
        office.wait(timeout=60)
    finally:
        if office.poll() is None:
            os.killpg(office.pid, signal.SIGKILL)
        shutil.rmtree(profile, ignore_errors=True)


main()
