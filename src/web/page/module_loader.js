// The module's bytes come first: @module@.js instantiates them as soon as it runs. Both are
// asked for with the query this loader was asked for with (the page's version, where its build
// adds one), so that no cache of the browser takes an old version's module for a new page.
var Module = {};
(function (version) {
  fetch("@module@.wasm" + version).then(function (r) { return r.arrayBuffer(); })
    .then(function (bytes) {
      Module.wasm = bytes;
      var script = document.createElement("script");
      script.src = "@module@.js" + version;
      document.body.appendChild(script);
    });
})(document.currentScript ? new URL(document.currentScript.src).search : "");
