#pragma once

// The rules every page and sheet of the main window follows:
//
// - Text from outside (catalogue and manifest names, descriptions, release notes, log
//   lines, server messages) is plain text: shown through the kit's TessraText or a
//   label set to Qt::PlainText, never as markup. Each page's test feeds a name such as
//   "<b>x</b><img src=...>" and finds it shown literally.
// - Pages open sheets only by setting the model's member (installRequest,
//   permissionRequest, logPlugin, the update-sheet flag); the root view presents them.
//   A new value of the member behind the open sheet replaces that sheet; closing a
//   sheet clears the member only if it still holds that sheet's request, so a late
//   close of an older sheet never clears a newer one.
// - Cancel is the default and the Escape button of a sheet wherever nothing else is
//   named the default (SheetKeys::makeCancelTheDefault); the install sheet has no
//   button that reacts to Return (SheetKeys::makeNoButtonTheDefault).
// - Pages show state and forward the user's actions; the model holds the state.

namespace tessra::PageRules {

/// How far a page's content, and its toolbar row, stands in from the detail column's
/// edges: the home, market, manager and account pages use it.
inline constexpr int kPagePadding = 28;
/// The tighter padding of a tool's page (its content and its banner block), which
/// leaves the tool more of the column.
inline constexpr int kToolPagePadding = 22;

} // namespace tessra::PageRules
