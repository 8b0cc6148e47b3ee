#!/usr/bin/python3
"""Driver for end-to-end runs of Quarrystone, one module per concern:

  qs_session   a private Xvfb, the game in a scratch working directory, input
  qs_process   the processes started: own group, dying with the test; the session bus
  qs_screens   what a screenshot shows: the backdrop image, colours, boxes
  qs_ocr       the game's texts read back with tesseract
  qs_geometry  where the controls and texts land on the window
  qs_check     failures and deadline-bound waiting

Tests import this one module (`import qs_e2e as q`) and find every name here.
"""
from qs_check import *  # noqa: F401,F403
from qs_geometry import *  # noqa: F401,F403
from qs_ocr import *  # noqa: F401,F403
from qs_process import *  # noqa: F401,F403
from qs_screens import *  # noqa: F401,F403
from qs_session import *  # noqa: F401,F403
