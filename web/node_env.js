// Test programs under Node see the process environment as the desktop builds do (emscripten gives
// them a fixed one otherwise): SDL_AUDIODRIVER, HOME, XDG_DATA_HOME and the like.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof ENV === 'undefined' || typeof process === 'undefined') return;
  for (var key in process.env) ENV[key] = process.env[key];
});
