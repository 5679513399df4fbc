// Checks for WebGL errors, so that a failing step is named instead of drawing nothing.
var WebGLDebug = (function () {
  "use strict";

  var names = {};
  names[0x0500] = "INVALID_ENUM";
  names[0x0501] = "INVALID_VALUE";
  names[0x0502] = "INVALID_OPERATION";
  names[0x0505] = "OUT_OF_MEMORY";
  names[0x0506] = "INVALID_FRAMEBUFFER_OPERATION";
  names[0x9242] = "CONTEXT_LOST_WEBGL";

  // Throws when WebGL reports an error for what was just done.
  function check(gl, what) {
    var error = gl.getError();
    if (error === gl.NO_ERROR) return;
    var name = names[error] || ("error 0x" + error.toString(16));
    throw new Error(what + " failed (" + name + ")");
  }

  return { check: check };
})();
