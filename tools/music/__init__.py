"""Background music for Quarrystone: score, instruments and loop rendering."""
