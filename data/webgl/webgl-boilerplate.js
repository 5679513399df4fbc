// The WebGL steps every drawing needs: shaders, a program, textures and a quad that covers
// the canvas.
var WebGLBoilerplate = (function () {
  "use strict";

  function compileShader(gl, type, source) {
    var shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
      var log = gl.getShaderInfoLog(shader);
      gl.deleteShader(shader);
      throw new Error("A shader did not compile: " + log);
    }
    return shader;
  }

  function createProgram(gl, vertexSource, fragmentSource) {
    var program = gl.createProgram();
    gl.attachShader(program, compileShader(gl, gl.VERTEX_SHADER, vertexSource));
    gl.attachShader(program, compileShader(gl, gl.FRAGMENT_SHADER, fragmentSource));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
      throw new Error("The shaders did not link: " + gl.getProgramInfoLog(program));
    }
    return program;
  }

  // A texture of the picture on the texture unit, its bytes exactly as the file holds
  // them: no colour-space conversion, no premultiplied alpha, nearest texel, no repeat.
  // The browser throws a SecurityError when it refuses the picture.
  function createTexture(gl, unit, image) {
    var texture = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return texture;
  }

  // Two triangles from corner (-1, -1) to (1, 1) in the attribute, drawn as a strip of four.
  function bindCanvasQuad(gl, program, attributeName) {
    var buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    var location = gl.getAttribLocation(program, attributeName);
    gl.enableVertexAttribArray(location);
    gl.vertexAttribPointer(location, 2, gl.FLOAT, false, 0, 0);
    return buffer;
  }

  // Loads the pictures by name and calls done with them all, or failed with the first
  // name that did not load.
  function loadImages(names, done, failed) {
    var images = [];
    var waiting = names.length;
    var stopped = false;
    names.forEach(function (name, i) {
      var image = new Image();
      image.onload = function () {
        if (stopped) return;
        if (--waiting === 0) done(images);
      };
      image.onerror = function () {
        if (stopped) return;
        stopped = true;
        failed(name);
      };
      images[i] = image;
      image.src = name;
    });
  }

  return {
    compileShader: compileShader,
    createProgram: createProgram,
    createTexture: createTexture,
    bindCanvasQuad: bindCanvasQuad,
    loadImages: loadImages
  };
})();
