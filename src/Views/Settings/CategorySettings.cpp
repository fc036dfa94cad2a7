// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Settings/CategorySettings.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/ChampDeRecherche.h"
#include "Views/Kit/Fenetres/ApresLeRendu.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

using MediaTopics::Sujet;

namespace {

// Shows the media topics as a searchable tree whose row widgets are made in slices, so that a long
// list does not block the interface. A change of the search makes `remplir` rebuild the items and
// queue them in `aGarnir`, from which `garnir` takes them in order. At construction the queue is
// emptied over later turns by `garnirLaSuite`, and showing the page finishes whatever is left.
// `fournee` numbers the lists, so that a turn scheduled for an earlier one gives up. `ouvertes_`
// remembers the groups opened outside a search, and `seDefaireEnTranches` takes the page down by
// slices too.
QString sansEspacesNiTabulations(const QString& texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    auto blanc = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (debut < fin && blanc(texte[debut]))
        ++debut;
    while (fin > debut && blanc(texte[fin - 1]))
        --fin;
    return texte.mid(debut, fin - debut);
}

QLabel* texteSecondaire(const QString& texte, const QFont& police)
{
    auto* libelle = new QLabel(texte);
    libelle->setTextFormat(Qt::PlainText);
    libelle->setFont(police);
    return libelle;
}

// Digits of equal width: the desktop's text fonts draw their digits so by default (Qt 6.4 has no
// call to ask for the font feature).
QFont chiffresDeMemeLargeur(QFont police)
{
    return police;
}

} // namespace

bool rechercheActive(const QString& recherche)
{
    // A search made of spaces and tabs alone counts as no search, so the groups are not forced
    // open.
    return !sansEspacesNiTabulations(recherche).isEmpty();
}

QList<GroupeDeSujets> resultats(const QString& recherche)
{
    QList<GroupeDeSujets> groupes;
    for (const Sujet& racine : MediaTopics::racines()) {
        GroupeDeSujets groupe{racine, MediaTopics::enfants(racine.id())};
        // A root that matches keeps all its children. Otherwise only the matching children stay:
        // with one match among ten, the group shows the root and that child, and with none it is
        // dropped.
        if (!racine.correspond(recherche)) {
            groupe.enfants.removeIf([&](const Sujet& enfant) { return !enfant.correspond(recherche); });
            if (groupe.enfants.isEmpty())
                continue;
        }
        groupes.append(std::move(groupe));
    }
    return groupes;
}

QString libelleDuSujet(const Sujet& sujet)
{
    return MediaTopics::libelle(sujet.id());
}

QString definitionDuSujet(const Sujet& sujet)
{
    switch (langueCourante()) {
    case LangueInterface::francais: return sujet.definitionFr.toString();
    case LangueInterface::anglais: return sujet.definitionEn.toString();
    case LangueInterface::allemand: return sujet.definitionDe.toString();
    case LangueInterface::espagnol: return sujet.definitionEs.toString();
    case LangueInterface::chinois: return sujet.definitionZh.toString();
    }
    // Serves a value outside the five languages, with the French text.
    return sujet.definitionFr.toString();
}

DefinitionDuSujet::DefinitionDuSujet(const Sujet& sujet, QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The window must be translucent because `paintEvent` fills a rounded shape only; the corners
    // outside it would otherwise be painted too.
    setAttribute(Qt::WA_TranslucentBackground);
    // Appearing must not activate this window, or the search field would lose the keyboard each
    // time the pointer crosses a symbol.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedWidth(300);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(12, 12, 12, 12);
    colonne->setSpacing(6);
    auto* titre = nouveauLibelle(libelleDuSujet(sujet), StyleDeTexte::callout, QFont::DemiBold);
    titre->setWordWrap(true);
    auto* definition = nouveauLibelle(definitionDuSujet(sujet), StyleDeTexte::callout);
    definition->setWordWrap(true);
    auto* code = texteSecondaire(sujet.id(), chiffresDeMemeLargeur(police(StyleDeTexte::caption)));
    // Each text takes the whole width, so that the wrapping ones break at the frame's edge.
    for (QLabel* libelle : {titre, definition, code})
        colonne->addWidget(libelle);
    suivreLApparence(this, [this, titre, definition, code] {
        const QColor principal = Palette::textePrincipal(palette());
        colorerLeTexte(titre, principal);
        colorerLeTexte(definition, principal);
        colorerLeTexte(code, Palette::texteSecondaire(palette()));
    });
    // Comes last because the height of wrapped text depends on the width: 300 less the two margins
    // of 12 leaves 276 for the labels. The caller needs this height before the window is shown.
    setFixedHeight(colonne->totalHeightForWidth(width()));
}

void DefinitionDuSujet::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QPainterPath forme;
    // The half-pixel inset centres the one-pixel border on whole pixels: a width of 300 gives a
    // path from 0.5 to 299.5, and nothing is cut off at the edge.
    forme.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    peintre.fillPath(forme, Palette::couleur(CouleurDePalette::fond, this));
    peintre.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 1));
    peintre.drawPath(forme);
}

LigneMediaTopic::LigneMediaTopic(const Sujet& sujet, QWidget* parent) : QWidget(parent), sujet(sujet)
{
    auto* ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 2, 6, 2);
    ligne->setSpacing(8);
    const bool premierNiveau = sujet.parent.isEmpty();
    auto* titre = nouveauLibelle(libelleDuSujet(sujet), StyleDeTexte::body,
        premierNiveau ? std::optional(QFont::DemiBold) : std::optional(QFont::Normal));
    // Drops the first seven characters without testing them, so "medtop:123" is shown as "(123)".
    auto* code = texteSecondaire(u'(' + sujet.code.mid(QStringLiteral("medtop:").size()) + u')',
        chiffresDeMemeLargeur(police(StyleDeTexte::callout)));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    info_ = new VueDeSymbole(QStringLiteral("info.circle"), police(StyleDeTexte::body),
        [](const QWidget* w) { return Palette::couleur(CouleurDePalette::accent, w); });
    // Gives assistive tools the definition, which is otherwise visible only while the pointer is
    // over the symbol.
    info_->setAccessibleName(definitionDuSujet(sujet));
    info_->installEventFilter(this);
    ligne->addWidget(titre);
    ligne->addWidget(code);
    ligne->addSpacing(8);
    ligne->addStretch(1);
    ligne->addWidget(info_);
    suivreLApparence(this, [this, titre, code] {
        colorerLeTexte(titre, Palette::textePrincipal(palette()));
        colorerLeTexte(code, Palette::texteSecondaire(palette()));
    });
}

LigneMediaTopic::~LigneMediaTopic()
{
    // The definition's parent is the window and not this row, so it would otherwise stay on screen
    // after the row is gone.
    delete definition_;
}

bool LigneMediaTopic::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == info_) {
        // Hiding counts as leaving, so that a row folded away or removed under the pointer takes
        // its definition along. The filter only observes: the events still reach the symbol.
        if (evenement->type() == QEvent::Enter)
            montrer(true);
        else if (evenement->type() == QEvent::Leave || evenement->type() == QEvent::Hide)
            montrer(false);
    }
    return QWidget::eventFilter(objet, evenement);
}

void LigneMediaTopic::montrer(bool montrer)
{
    survol_ = montrer;
    if (!montrer) {
        delete definition_;
        return;
    }
    if (definition_)
        return;
    definition_ = new DefinitionDuSujet(sujet, window());
    // Beside the symbol, its leading edge at the symbol's trailing one, vertically centred on it.
    const QPoint ancre = info_->mapToGlobal(QPoint(info_->width() + 4, info_->height() / 2));
    // A definition 80 high beside a symbol centred at y 400 starts at y 360. The height is already
    // final, since the constructor fixes it.
    definition_->move(ancre.x(), ancre.y() - definition_->height() / 2);
    definition_->show();
}

CategorySettings::CategorySettings(QWidget* parent) : QWidget(parent)
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto* entete = new QWidget;
    auto* pile = new QVBoxLayout(entete);
    pile->setContentsMargins(16, 16, 16, 16);
    pile->setSpacing(12);
    auto* presentation = nouveauLibelle(
        traduire(QStringLiteral("Pictavo respecte le standard actuel IPTC Media Topics.")), StyleDeTexte::callout);
    presentation->setWordWrap(true);
    pile->addWidget(presentation);
    champ = new ChampDeRecherche(
        traduire(QStringLiteral("Rechercher un nom ou un identifiant Media Topic")), TailleDeControle::grande);
    champ->setFixedHeight(34);
    pile->addWidget(champ);
    colonne->addWidget(entete);

    arbre_ = new QTreeWidget;
    arbre_->setHeaderHidden(true);
    arbre_->setColumnCount(1);
    arbre_->setFrameShape(QFrame::NoFrame);
    arbre_->setSelectionMode(QAbstractItemView::NoSelection);
    arbre_->setFocusPolicy(Qt::NoFocus);
    arbre_->setIndentation(18);
    arbre_->setAutoFillBackground(false);
    arbre_->viewport()->setAutoFillBackground(false);
    colonne->addWidget(arbre_, 1);

    aucun = new QLabel(traduire(QStringLiteral("Aucun Media Topic ne correspond à cette recherche.")));
    aucun->setTextFormat(Qt::PlainText);
    aucun->setWordWrap(true);
    aucun->setContentsMargins(24, 8, 24, 8);
    aucun->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    colonne->addWidget(aucun, 1);

    suivreLApparence(this, [this, presentation] {
        colorerLeTexte(presentation, Palette::texteSecondaire(palette()));
        colorerLeTexte(aucun, Palette::texteSecondaire(palette()));
    });

    // Every change of the text rebuilds the whole tree; the open groups are restored from
    // `ouvertes_`.
    connect(champ, &ChampDeRecherche::texteModifie, this, [this](const QString& texte) {
        recherche_ = texte;
        remplir();
    });
    connect(arbre_, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* element) { ouvertes_.insert(element->data(0, Qt::UserRole).toString()); });
    connect(arbre_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* element) {
        ouvertes_.remove(element->data(0, Qt::UserRole).toString());
        // While a search narrows the list, every group stays open.
        if (rechercheActive(recherche_)) {
            // The group is forgotten in `ouvertes_` and then opened again in silence, so that
            // `itemExpanded` does not record it anew. A group folded during a search is therefore
            // closed once the search is cleared.
            const QSignalBlocker silence(arbre_);
            element->setExpanded(true);
        }
    });
    // Only the items are made now; their row widgets follow in later turns, or all at once if the
    // page is shown first.
    remplir(true);
    garnirLaSuite();
}

void CategorySettings::remplir(bool plusTard)
{
    const QList<GroupeDeSujets> groupes = resultats(recherche_);
    const bool active = rechercheActive(recherche_);
    // Expanding an item emits `itemExpanded`; unblocked, a search would record every group it
    // opens as one opened by the user.
    const QSignalBlocker silence(arbre_);
    // Voids the turns already scheduled for the previous list.
    ++fournee;
    // The queue points to the tree's items, which `clear` deletes, so both are emptied together.
    aGarnir.clear();
    arbre_->clear();
    for (const GroupeDeSujets& groupe : groupes) {
        auto* element = new QTreeWidgetItem(arbre_);
        element->setData(0, Qt::UserRole, groupe.racine.id());
        element->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        // A root is queued before its children, so the rows are filled from top to bottom.
        aGarnir.append({element, groupe.racine});
        for (const Sujet& enfant : groupe.enfants) {
            auto* sous = new QTreeWidgetItem(element);
            sous->setData(0, Qt::UserRole, enfant.id());
            aGarnir.append({sous, enfant});
        }
        element->setExpanded(active || ouvertes_.contains(groupe.racine.id()));
    }
    if (!plusTard)
        garnir(aGarnir.size());
    // The tree and the message share the same space, and exactly one of them is visible.
    arbre_->setVisible(!groupes.isEmpty());
    aucun->setVisible(groupes.isEmpty());
}

void CategorySettings::garnir(qsizetype nombre, std::optional<std::chrono::milliseconds> duree)
{
    QElapsedTimer temps;
    temps.start();
    qsizetype faites = 0;
    // The end is fixed at the start: asked for 50 rows with 12 queued, the loop stops at 12. The
    // time is tested after a row is made, so a call with work to do makes at least one and the
    // chain of turns always advances.
    for (const qsizetype fin = std::min(nombre, aGarnir.size()); faites < fin;) {
        const auto& [element, sujet] = aGarnir.at(faites);
        arbre_->setItemWidget(element, 0, new LigneMediaTopic(sujet));
        ++faites;
        if (duree && std::chrono::nanoseconds(temps.nsecsElapsed()) >= *duree)
            break;
    }
    // Removed in one go after the loop, so that the indices stay valid while it runs.
    aGarnir.remove(0, faites);
}

void CategorySettings::garnirLaSuite()
{
    if (aGarnir.isEmpty())
        return;
    // The page may be deleted before the turn comes, hence the QPointer. The list number is
    // captured at scheduling: if a search moves it from 1 to 2 in between, the turn does nothing
    // and schedules no other.
    apresLeRendu([page = QPointer<CategorySettings>(this), fournee = fournee] {
        if (page == nullptr || page->fournee != fournee)
            return;
        page->garnir(lignesParTour, dureeParTour);
        page->garnirLaSuite();
    });
}

void CategorySettings::seDefaireEnTranches()
{
    // The rows still without their widget keep none.
    ++fournee;
    // No further row may be made while the existing ones are being removed.
    aGarnir.clear();
    defaireLaSuite();
}

void CategorySettings::defaireLaSuite()
{
    apresLeRendu([page = QPointer<CategorySettings>(this)] {
        if (page == nullptr)
            return;
        QElapsedTimer temps;
        temps.start();
        qsizetype faites = 0;
        // Each turn starts again from the top; rows already stripped are skipped without counting
        // towards the limit.
        for (QTreeWidgetItemIterator i(page->arbre_); *i != nullptr && faites < lignesParTour; ++i) {
            if (page->arbre_->itemWidget(*i, 0) == nullptr)
                continue;
            // The view forgets the widget and lets it go on a later turn.
            page->arbre_->removeItemWidget(*i, 0);
            ++faites;
            if (std::chrono::nanoseconds(temps.nsecsElapsed()) >= dureeParTour)
                break;
        }
        // The limits are tested only after a removal, so a turn that removed nothing has walked
        // the whole tree. The page then deletes itself, and a plain pointer kept to it becomes
        // invalid.
        if (faites == 0)
            page->deleteLater();
        else
            page->defaireLaSuite();
    });
}

void CategorySettings::showEvent(QShowEvent* evenement)
{
    // No time limit is given here, so the queue is emptied whatever it costs. A turn still
    // scheduled then finds no row to make and ends the chain.
    QWidget::showEvent(evenement);
    // Never painted with rows still to make.
    garnir(aGarnir.size());
}

void CategorySettings::paintEvent(QPaintEvent*)
{
    // The tree and its viewport do not fill their own background, so this colour shows behind the
    // rows as well.
    QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::surface, this));
}
