"""What every case of the end-to-end suite plays with: the display, the game's pictures, the
planner on the replay harness, the player that sends the keys, and the checks' context."""
