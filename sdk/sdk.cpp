// The service stand-ins; each lives in its own file beside this one.
