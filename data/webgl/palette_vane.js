// Plays the palette animation. "mono.gif" holds every pixel's palette index as its grey
// level, "palette.gif" the colour of every index along its first row. The fragment shader
// looks each pixel's colour up through the rotated palette, so the picture never changes,
// only its colours move: every interval the colours of indices 1 and up move one entry on,
// and entry 0, the background, stays.
(function () {
  "use strict";

  // Milliseconds between two steps, and the entries the colours move at each step:
  // 1 moves every colour to the next higher index, -1 to the next lower one.
  var interval = $a$interval$z$;
  var inc = $a$inc$z$;

  var vertexSource = [
    "attribute vec2 a_corner;",
    "varying vec2 v_position;",
    "void main() {",
    "  // The picture's first row is its top row.",
    "  v_position = vec2(a_corner.x * 0.5 + 0.5, 0.5 - a_corner.y * 0.5);",
    "  gl_Position = vec4(a_corner, 0.0, 1.0);",
    "}"
  ].join("\n");

  var fragmentSource = [
    "#ifdef GL_FRAGMENT_PRECISION_HIGH",
    "precision highp float;",
    "#else",
    "precision mediump float;",
    "#endif",
    "uniform sampler2D u_indices;",
    "uniform sampler2D u_palette;",
    "uniform float u_entries;",
    "uniform float u_paletteRows;",
    "uniform float u_offset;",
    "varying vec2 v_position;",
    "void main() {",
    "  float index = floor(texture2D(u_indices, v_position).r * 255.0 + 0.5);",
    "  float entry = index;",
    "  if (index > 0.5 && index < u_entries) {",
    "    float moving = u_entries - 1.0;",
    "    entry = 1.0 + mod(index - 1.0 - u_offset + moving, moving);",
    "  }",
    "  vec2 at = vec2((entry + 0.5) / u_entries, 0.5 / u_paletteRows);",
    "  gl_FragColor = vec4(texture2D(u_palette, at).rgb, 1.0);",
    "}"
  ].join("\n");

  var servingHelp =
    "The browser does not let this page use its pictures when the page is opened as a file.\n" +
    "Serve the folder from a local web server instead, for example: in this folder run\n" +
    "python3 -m http.server 8000 --bind 127.0.0.1\n" +
    "and open http://127.0.0.1:8000/index.html";

  // With "?probe" in the address the page writes its step count and its pixels into the
  // element "probe" after every step, so that they can be compared with the desktop.
  function makeProbe(gl, canvas) {
    if (!/[?&]probe\b/.test(window.location.search)) return null;
    var out = document.createElement("pre");
    out.id = "probe";
    out.hidden = true;
    document.body.appendChild(out);
    return function (steps) {
      var width = canvas.width;
      var height = canvas.height;
      var pixels = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      var rows = [];
      // readPixels gives the bottom row first; the probe lists rows from the top.
      for (var y = height - 1; y >= 0; --y) {
        var row = [];
        for (var x = 0; x < width; ++x) {
          var at = (y * width + x) * 4;
          row.push(((1 << 24) | (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]).toString(16).slice(1));
        }
        rows.push(row.join(" "));
      }
      out.textContent = "steps " + steps + "\n" + rows.join("\n");
    };
  }

  function play(gl, canvas, indices, palette) {
    var program = WebGLBoilerplate.createProgram(gl, vertexSource, fragmentSource);
    gl.useProgram(program);
    WebGLBoilerplate.bindCanvasQuad(gl, program, "a_corner");
    try {
      WebGLBoilerplate.createTexture(gl, 0, indices);
      WebGLBoilerplate.createTexture(gl, 1, palette);
    } catch (error) {
      if (error && error.name === "SecurityError") {
        WebGLUtils.showMessage(servingHelp);
        return;
      }
      throw error;
    }
    WebGLDebug.check(gl, "Loading the pictures");
    gl.uniform1i(gl.getUniformLocation(program, "u_indices"), 0);
    gl.uniform1i(gl.getUniformLocation(program, "u_palette"), 1);
    gl.uniform1f(gl.getUniformLocation(program, "u_entries"), palette.width);
    gl.uniform1f(gl.getUniformLocation(program, "u_paletteRows"), palette.height);
    var offsetLocation = gl.getUniformLocation(program, "u_offset");
    gl.viewport(0, 0, canvas.width, canvas.height);

    var moving = Math.max(palette.width - 1, 1);
    var offset = 0;
    var steps = 0;
    var probe = makeProbe(gl, canvas);
    function draw() {
      gl.uniform1f(offsetLocation, offset);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      if (probe) probe(steps);
    }
    draw();
    WebGLDebug.check(gl, "Drawing");
    window.setInterval(function () {
      offset = ((offset + inc) % moving + moving) % moving;
      ++steps;
      draw();
    }, interval);
  }

  function start() {
    var canvas = document.getElementById("vane");
    if (!canvas) return;
    var gl = WebGLUtils.getContext(canvas);
    if (!gl) return;
    WebGLBoilerplate.loadImages(["mono.gif", "palette.gif"], function (images) {
      try {
        play(gl, canvas, images[0], images[1]);
      } catch (error) {
        WebGLUtils.showMessage("The animation could not be started: " + error.message);
      }
    }, function (name) {
      if (window.location.protocol === "file:") {
        WebGLUtils.showMessage(servingHelp);
      } else {
        WebGLUtils.showMessage("The picture \"" + name + "\" could not be loaded: " +
                               "keep it in the folder of this page.");
      }
    });
  }

  window.addEventListener("load", start);
})();
