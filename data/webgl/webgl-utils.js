// Getting a WebGL context, and telling the reader in the page when something is missing.
var WebGLUtils = (function () {
  "use strict";

  // Shows the text in the page's message box, in place of the animation.
  function showMessage(text) {
    var box = document.getElementById("message");
    if (!box) {
      box = document.createElement("p");
      box.id = "message";
      document.body.appendChild(box);
    }
    box.textContent = text;
    box.hidden = false;
    var canvas = document.getElementById("vane");
    if (canvas) canvas.hidden = true;
  }

  // A WebGL context of the canvas that draws exactly what it is given: no smoothing of
  // edges, no alpha to blend with the page. Null, after telling the reader, when the
  // browser has no WebGL.
  function getContext(canvas) {
    var options = { alpha: false, antialias: false, depth: false, premultipliedAlpha: false };
    var gl = null;
    if (window.WebGLRenderingContext) {
      try {
        gl = canvas.getContext("webgl", options) || canvas.getContext("experimental-webgl", options);
      } catch (error) {
        gl = null;
      }
    }
    if (!gl) {
      showMessage("This browser cannot show the animation: WebGL is not available.\n" +
                  "Turn on WebGL (or hardware acceleration) in the browser's settings, " +
                  "or open the page in a browser that has it.");
    }
    return gl;
  }

  return { getContext: getContext, showMessage: showMessage };
})();
