// The module's bytes come first: @module@.js instantiates them as soon as it runs.
var Module = {};
fetch("@module@.wasm").then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
  Module.wasm = bytes;
  var script = document.createElement("script");
  script.src = "@module@.js";
  document.body.appendChild(script);
});
