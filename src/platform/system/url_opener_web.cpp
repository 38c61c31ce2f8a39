// The browser build's link opener: the page opens the link in a new tab. A tap's user
// activation lasts a few seconds, so a link opened by a button in the next frame is not taken
// for a pop-up.

#include <emscripten/emscripten.h>

#include <string>

#include "platform/system/log.h"
#include "platform/system/url_opener.h"
#include "platform/system/web_link.h"

namespace lr {

namespace {

// The new tab gets no handle back to this page (opener cleared), so it cannot navigate it.
EM_JS(int, OpenInNewTab, (const char* url), {
    const tab = window.open(UTF8ToString(url), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});

}  // namespace

bool OpenUrl(std::string_view url) {
    if (!IsWebLink(url)) {
        Log("OpenUrl: refused a link that is not a plain http or https address");
        return false;
    }
    if (OpenInNewTab(std::string(url).c_str()) == 0) {
        Log("OpenUrl: the browser did not open a new tab (pop-ups blocked)");
        return false;
    }
    return true;
}

bool OpenUrl(std::string_view url, std::string_view) {
    // In a page no program can be started; the browser is the opener.
    return OpenUrl(url);
}

}  // namespace lr
