#include "platform/shell/bridge_script.h"

#include "base/json/writer.h"

namespace rudi::shell {

namespace {

// @ORIGIN@, @KEY@, @CHANNEL@, @BRIDGE@ and @FLAG@ are replaced by JSON string literals.
constexpr std::string_view kScriptTemplate = R"js((function () {
  if (location.protocol + '//' + location.host !== @ORIGIN@) return;
  var key = @KEY@;
  var channelName = @CHANNEL@;
  var callbacks = new Map();
  var waiting = [];
  var timer = null;

  function channel() {
    var webkit = window.webkit;
    return webkit && webkit.messageHandlers && webkit.messageHandlers[channelName];
  }

  function randomId() {
    var id;
    do {
      id = window.crypto.getRandomValues(new Uint32Array(1))[0];
    } while (callbacks.has(id));
    return id;
  }

  function settle(id, value) {
    var callback = callbacks.get(id);
    if (callback) callback(value);
  }

  function describe(failure) {
    return failure && failure.message ? failure.message : String(failure);
  }

  function send(message) {
    var sent;
    // The arguments go as their JSON text: WebKit carries one string at once, where an object
    // of thousands of quotes took it seconds. Arguments that have no JSON text (a cycle, say)
    // throw here: that call rejects, and the calls queued behind it still go out.
    try {
      if (message.bytes === undefined) message.payloadJson = JSON.stringify(message.payload);
      message.payload = null;
      sent = channel().postMessage(message);
    } catch (failure) {
      settle(message.error, describe(failure));
      return;
    }
    sent.then(
      function (text) {
        // The answer comes as its JSON text: WebKit carries one string to the page at once,
        // where a value of thousands of objects took it a tenth of a second and more.
        var envelope;
        try {
          envelope = JSON.parse(text);
        } catch (failure) {
          settle(message.error, describe(failure));
          return;
        }
        if (envelope && envelope.ok) settle(message.callback, envelope.value);
        else settle(message.error, envelope ? envelope.error : null);
      },
      function (failure) {
        settle(message.error, describe(failure));
      });
  }

  function flush() {
    if (!channel()) return;
    clearInterval(timer);
    timer = null;
    while (waiting.length > 0) send(waiting.shift());
  }

  function invoke(cmd, args, options) {
    return new Promise(function (resolve, reject) {
      var callback = randomId();
      callbacks.set(callback, null);
      var error = randomId();
      function done(settleWith) {
        return function (value) {
          callbacks.delete(callback);
          callbacks.delete(error);
          settleWith(value);
        };
      }
      callbacks.set(callback, done(resolve));
      callbacks.set(error, done(reject));
      var message = {
        cmd: cmd,
        callback: callback,
        error: error,
        payload: args === undefined ? {} : args,
        options: options === undefined ? null : options,
        key: key
      };
      // Raw bytes travel as an array of byte values; the shell hands them on as bytes.
      var raw = args instanceof ArrayBuffer ? new Uint8Array(args)
        : ArrayBuffer.isView(args) ? new Uint8Array(args.buffer, args.byteOffset, args.byteLength)
        : null;
      if (raw) {
        message.payload = null;
        message.bytes = Array.from(raw);
      }
      if (channel() && waiting.length === 0) {
        send(message);
        return;
      }
      waiting.push(message);
      if (timer === null) timer = setInterval(flush, 50);
    });
  }

  Object.defineProperty(window, @BRIDGE@, {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false
  });
  Object.defineProperty(window, @FLAG@, {
    value: true,
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
)js";

// Quotes the literal once, then replaces every marker. The search resumes after the inserted text,
// so a literal that itself contains the marker is not replaced again and the loop ends.
void replace_all(std::string& text, std::string_view marker, std::string_view literal) {
    std::string quoted;
    json::write_string(literal, quoted);
    for (auto at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + quoted.size()))
        text.replace(at, marker.size(), quoted);
}

}  // namespace

// page_origin must read as location.protocol + "//" + location.host would give it, with no path or
// trailing "/", or the script returns at once.
std::string bridge_script(std::string_view kRunKey, std::string_view page_origin) {
    // A fresh copy per call; the template itself is never changed.
    std::string script(kScriptTemplate);
    replace_all(script, "@ORIGIN@", page_origin);
    replace_all(script, "@CHANNEL@", kMessageChannelName);
    replace_all(script, "@BRIDGE@", kBridgeObjectName);
    replace_all(script, "@FLAG@", kDesktopFlagName);
    // Last: Z85 has "@" and capitals, so a key may itself read like a marker.
    replace_all(script, "@KEY@", kRunKey);
    return script;
}

std::string origin_pattern(std::string_view page_origin) {
    auto host_start = page_origin.find("://");
    std::string_view scheme_and_host = page_origin;
    if (host_start != std::string_view::npos) {
        // The port's colon is searched only after "://", so the scheme's own colon is never taken
        // for it.
        auto port = page_origin.find(':', host_start + 3);
        if (port != std::string_view::npos) scheme_and_host = page_origin.substr(0, port);
    }
    return std::string(scheme_and_host) + "/*";
}

}  // namespace rudi::shell
