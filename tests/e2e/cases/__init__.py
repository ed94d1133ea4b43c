"""The end-to-end cases, each a function listed once in suite.py's CASES with its lane."""
