// SDL's settings for the page, read from the environment at start.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  // SDL would give the browser its thread back inside every present; the game's loop already
  // waits for the next animation frame after each frame (frame.js).
  ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
});
