// The page's side of the call channel: `window.orlintHost`, as ui/src/native/host.ts describes it.
// This is the body of a function of `settings` and `channel` (see `PageGate::start_script`).

/** How to end each call that is still unanswered, by its id. */
const pending = new Map();
/** Begins at the time, so that no answer meant for the document before a reload ends a new call. */
let nextId = Date.now() * 1000;

function call(cmd, args) {
  return new Promise((resolve, reject) => {
    const id = nextId++;
    channel.post(settings.key + JSON.stringify({ id, cmd, args }));
    pending.set(id, { resolve, reject });
  });
}

function receive(text) {
  const message = JSON.parse(text);
  if ("event" in message) {
    dispatchEvent(new CustomEvent("orlint:event", { detail: message }));
    return;
  }
  const caller = pending.get(message.id);
  pending.delete(message.id);
  if ("err" in message) caller?.reject(message.err);
  else caller?.resolve(message.ok);
}

/** A file's bytes do not cross the channel: the native side answers where to fetch them. */
async function fetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw response.statusText;
  return response.arrayBuffer();
}

async function invoke(command, args) {
  try {
    const answer = await call(command, args);
    return command === "plugin:fs|read_file" ? await fetchBytes(answer) : answer;
  } catch (failure) {
    throw failure instanceof Error ? failure.message : failure;
  }
}

/** Ctrl or Shift asks for a new window, which not every web view would see for itself. */
function openModifiedClick(event) {
  const link = event.target.closest?.("a[href]");
  if (!link || event.defaultPrevented || !(event.ctrlKey || event.shiftKey)) return;
  event.preventDefault();
  open(link.href, "_blank");
}

if (window === top && `${location.protocol}//${location.host}` === settings.origin) {
  const assetUrl = (path) => settings.assetBase + encodeURIComponent(path);
  Object.defineProperty(window, "orlintHost", { value: Object.freeze({ invoke, assetUrl }) });
  channel.listen(receive);
  addEventListener("click", openModifiedClick);
}
