/*
 * Shows repository failures as a column of lines, each with a warning symbol and a text of at most
 * two lines. `setFailures()` throws the old lines away and builds new ones, and the widget is
 * visible only while there is at least one. The line widgets themselves are the only record of the
 * failures, so `lines()` reads the texts back from them by object name.
 */
#include "Tessra/Pages/Market/RepositoryFailureList.h"

#include "InterfaceKit/TessraUICore/TessraColors.h"
#include "InterfaceKit/TessraUICore/TessraFonts.h"
#include "InterfaceKit/TessraUICore/TessraSymbolView.h"
#include "InterfaceKit/TessraUICore/TessraText.h"
#include "Tessra/Pages/Common/PageText.h"
#include "TessraBuiltins/WindowErrorText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tessra {
namespace {

constexpr int kLineSpacing = 6;
constexpr int kBottomMargin = 14;

QWidget* makeLine(const RepositoryFailure& failure, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("repositoryFailure-") + PageText::utf8(failure.repository.id));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new TessraSymbolView(QStringLiteral("exclamationmark.triangle.fill"), 13, &TessraColors::orange, line),
                   0, Qt::AlignTop);
    // A repository without a name is shown by its id, so the message never has a blank subject.
    const std::string name = failure.repository.name.empty() ? failure.repository.id : failure.repository.name;
    auto* text = new TessraText(PageText::formatted("market.repositoryFailed", {L10n::isolated(name), describeForWindow(failure.error)}),
                                line);
    text->setObjectName(QStringLiteral("repositoryFailureText"));
    text->setTextFont(TessraFonts::system(12));
    text->setTone(TessraTextTone::secondary);
    text->setMaximumLines(2);
    row->addWidget(text, 1);
    return line;
}

} // namespace

RepositoryFailureList::RepositoryFailureList(QWidget* parent)
    : QWidget(parent), m_lines(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("repositoryFailures"));
    m_lines->setContentsMargins(0, 0, 0, kBottomMargin);
    m_lines->setSpacing(kLineSpacing);
    setVisible(false);
}

void RepositoryFailureList::setFailures(const std::vector<RepositoryFailure>& failures)
{
    // `takeAt()` hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted. Immediate deletion also keeps `lines()` from finding old texts.
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const RepositoryFailure& failure : failures)
        m_lines->addWidget(makeLine(failure, this));
    setVisible(!failures.empty());
}

QStringList RepositoryFailureList::lines() const
{
    QStringList texts;
    // The search is recursive, as the texts are children of the line widgets; the name must match
    // the one set in `makeLine()`.
    for (const auto* text : findChildren<TessraText*>(QStringLiteral("repositoryFailureText")))
        texts.push_back(text->fullText());
    return texts;
}

} // namespace tessra
