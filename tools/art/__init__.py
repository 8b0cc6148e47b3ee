"""Procedural art helpers for Quarrystone's screen images (see tools/make_screens.py)."""
