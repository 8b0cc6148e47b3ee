"""Reading the game's texts from screenshots with tesseract."""
import os
import shutil
import subprocess
import tempfile

import numpy as np
from PIL import Image

OCR_ENV = dict(os.environ, OMP_THREAD_LIMIT="1")


def ocr(image_array, scale=4, psm=7, whitelist=None, invert=False):
    """Text in a crop, read with tesseract after upscaling to grey."""
    image = Image.fromarray(image_array).convert("L")
    if invert:
        image = Image.fromarray(255 - np.asarray(image))
    image = image.resize((image.width * scale, image.height * scale), Image.LANCZOS)
    tmp = tempfile.mkdtemp(prefix="qs_ocr_")
    try:
        path = os.path.join(tmp, "crop.png")
        image.save(path)
        args = ["tesseract", path, "stdout", "--psm", str(psm)]
        if whitelist:
            args += ["-c", "tessedit_char_whitelist=" + whitelist]
        result = subprocess.run(args, capture_output=True, timeout=60, env=OCR_ENV)
        return result.stdout.decode("utf-8", "replace").strip()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def ocr_stack(images, scale=3, whitelist=None, gap=None):
    """Reads several one-line grey images (dark text on white) with a single
    tesseract run: they are stacked with white gaps and every word found is
    given back to the image whose band holds its centre. Much faster than a
    run per crop."""
    height = max(i.shape[0] for i in images)
    width = max(i.shape[1] for i in images)
    gap = gap if gap is not None else height
    pitch = height + gap
    sheet = np.full((gap + pitch * len(images), width + 2 * gap), 255, dtype=np.uint8)
    for n, image in enumerate(images):
        top = gap + n * pitch
        sheet[top:top + image.shape[0], gap:gap + image.shape[1]] = image
    picture = Image.fromarray(sheet)
    picture = picture.resize((picture.width * scale, picture.height * scale), Image.LANCZOS)
    tmp = tempfile.mkdtemp(prefix="qs_ocr_")
    try:
        path = os.path.join(tmp, "sheet.png")
        picture.save(path)
        args = ["tesseract", path, "stdout", "--psm", "6"]
        if whitelist:
            args += ["-c", "tessedit_char_whitelist=" + whitelist]
        result = subprocess.run(args + ["tsv"], capture_output=True, timeout=120, env=OCR_ENV)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    words = [[] for _ in images]
    for line in result.stdout.decode("utf-8", "replace").splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) < 12 or fields[0] != "5" or not fields[11].strip():
            continue
        left, top, h = int(fields[6]), int(fields[7]), int(fields[9])
        centre = (top + h / 2.0) / scale - gap
        n = int(centre // pitch)
        if 0 <= n < len(images):
            words[n].append((left, fields[11]))
    return [normalise_text(" ".join(w for _, w in sorted(ws))) for ws in words]


def normalise_text(text):
    return " ".join(text.replace("—", "-").replace("–", "-").split())
