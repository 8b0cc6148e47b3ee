"""Reading the game's texts from screenshots with tesseract, alone or drawn
in one colour over a known backdrop."""
import os
import shutil
import subprocess
import tempfile

import numpy as np
from PIL import Image

from qs_screens import crop_box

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


def coverage(s, shot, box, rgb, screen_name, floor=0.3):
    """How much of colour rgb each pixel in box carries over the backdrop
    image (0..1): the anti-aliased text drawn there, without the picture. The
    pixel is modelled as ref + a * (rgb - ref); a is its projection."""
    crop = crop_box(shot, box).astype(np.float32)
    ref = crop_box(s.classifier.full[screen_name], box).astype(np.float32)
    towards = np.array(rgb, dtype=np.float32) - ref
    norm = (towards * towards).sum(axis=2)
    alpha = ((crop - ref) * towards).sum(axis=2) / np.maximum(norm, 1.0)
    # Where the picture is already close to the colour nothing can be told.
    alpha[norm < 40.0 ** 2] = 0.0
    alpha = np.clip(alpha, 0.0, 1.0)
    alpha[alpha < floor] = 0.0
    return alpha


def read_texts(s, shot, boxes, rgb, screen_name, whitelist=None):
    """The text of one colour in each box: the most common OCR reading over a
    few upscalings and coverage floors, since a single reading of a lone small
    digit in this font slips now and then. Returns (texts, all readings)."""
    variants = []
    for floor in (0.15, 0.3):
        images = [(255.0 * (1.0 - coverage(s, shot, box, rgb, screen_name, floor=floor))).astype(np.uint8)
                  for box in boxes]
        for scale in (2, 3):
            variants.append(ocr_stack(images, scale=scale, whitelist=whitelist))
    texts = []
    readings = list(zip(*variants))
    for options in readings:
        texts.append(max(set(options), key=options.count))
    return texts, readings


def read_text(s, shot, box, rgb, screen_name, whitelist=None):
    texts, readings = read_texts(s, shot, [box], rgb, screen_name, whitelist)
    return texts[0], list(readings[0])
