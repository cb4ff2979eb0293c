#pragma once

#include <QString>

namespace kv::ui::help {

// The product's web pages, on the web host chosen at build time.

// The on-line manual: https://<host>/manual/calc/.
QString ManualUrl();

// The product's web site, shown as the link of the About box and the update
// notice: https://<host>/.
QString WebSiteUrl();

}  // namespace kv::ui::help
