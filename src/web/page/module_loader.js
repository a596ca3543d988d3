// The module's bytes come first: @module@.js instantiates them as soon as it runs. Where they
// or the script cannot be had, the page's message says so (a page without one says nothing).
var Module = {};
function moduleFailed() {
  var message = document.getElementById("message");
  if (message) message.textContent = "The storm could not be loaded. Reload the page to try again.";
}
fetch("@module@.wasm").then(function (r) {
  if (!r.ok) throw new Error(r.status);
  return r.arrayBuffer();
}).then(function (bytes) {
  Module.wasm = bytes;
  var script = document.createElement("script");
  script.src = "@module@.js";
  script.onerror = moduleFailed;
  document.body.appendChild(script);
}).catch(moduleFailed);
