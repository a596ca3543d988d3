// The module's bytes come first: @module@.js instantiates them as soon as it runs. Both are
// asked for with the query this loader was asked for with (the page's version, where its build
// adds one), so that no cache of the browser takes an old version's module for a new page.
// Where they or the script cannot be had, the page's message says so (a page without one says
// nothing).
var Module = {};
(function (version) {
  function moduleFailed() {
    var message = document.getElementById("message");
    if (message) message.textContent = "The storm could not be loaded. Reload the page to try again.";
  }
  fetch("@module@.wasm" + version).then(function (r) {
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  }).then(function (bytes) {
    Module.wasm = bytes;
    var script = document.createElement("script");
    script.src = "@module@.js" + version;
    script.onerror = moduleFailed;
    document.body.appendChild(script);
  }).catch(moduleFailed);
})(document.currentScript ? new URL(document.currentScript.src).search : "");
