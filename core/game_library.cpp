// The game library; each subsystem's sources live in its own folder.
