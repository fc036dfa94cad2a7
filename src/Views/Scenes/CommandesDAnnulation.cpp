// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Scenes/CommandesDAnnulation.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Champs/ChampDeSaisie.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUndoStack>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a text field can undo or redo of its own typing, and whether leaving it would register a
// step of the window (an inline field whose value changed since its edit began).
struct HistoireDuChamp {
    bool annulable = false;
    bool retablissable = false;
    bool changement = false;
};

bool changementEnCours(const QWidget* champ)
{
    const auto* enLigne = champ != nullptr ? qobject_cast<const ChampDeSaisie*>(champ->parentWidget()) : nullptr;
    return enLigne != nullptr && enLigne->editeur() == champ && enLigne->changementEnCours();
}

std::optional<HistoireDuChamp> histoire(const QWidget* champ)
{
    if (const auto* ligne = qobject_cast<const QLineEdit*>(champ)) {
        if (ligne->isReadOnly())
            return std::nullopt;
        return HistoireDuChamp{ligne->isUndoAvailable(), ligne->isRedoAvailable(), changementEnCours(champ)};
    }
    const QTextDocument* document = nullptr;
    if (const auto* zone = qobject_cast<const QPlainTextEdit*>(champ); zone && !zone->isReadOnly())
        document = zone->document();
    else if (const auto* texte = qobject_cast<const QTextEdit*>(champ); texte && !texte->isReadOnly())
        document = texte->document();
    if (document == nullptr)
        return std::nullopt;
    return HistoireDuChamp{document->isUndoAvailable(), document->isRedoAvailable(), changementEnCours(champ)};
}

void rejouerDansLeChamp(QWidget* champ, bool arriere)
{
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        arriere ? ligne->undo() : ligne->redo();
    else if (auto* zone = qobject_cast<QPlainTextEdit*>(champ))
        arriere ? zone->undo() : zone->redo();
    else if (auto* texte = qobject_cast<QTextEdit*>(champ))
        arriere ? texte->undo() : texte->redo();
}

// The item's title: the format with the step's name, or, with no name, the plain command (the
// format filled with nothing, without the space or colon that led to the name).
QString titre(const QString& format, const QString& nom)
{
    QString texte = formaterTraduit(format, {nom}).trimmed();
    if (nom.isEmpty() && texte.endsWith(u':'))
        texte.chop(1);
    return texte;
}

} // namespace

CommandesDAnnulation::CommandesDAnnulation(QWidget& ancre, QObject* parent)
    : QObject(parent), ancre(ancre), annuler_(new QAction(this)), retablir_(new QAction(this))
{
    annuler_->setShortcuts(QKeySequence::Undo);
    retablir_->setShortcuts(QKeySequence::Redo);
    connect(annuler_, &QAction::triggered, this, [this] { executer(Sens::arriere); });
    connect(retablir_, &QAction::triggered, this, [this] { executer(Sens::avant); });
    connect(qApp, &QApplication::focusChanged, this, [this] {
        suivreLeChamp(champFocalise());
        actualiser();
    });
    // A text field takes the undo and redo keys for itself; in this window they come to the
    // commands, which hand them to the field while it has typing of its own.
    qApp->installEventFilter(this);
    suivreLeChamp(champFocalise());
    actualiser();
}

CommandesDAnnulation::~CommandesDAnnulation()
{
    qApp->removeEventFilter(this);
}

void CommandesDAnnulation::setPile(QUndoStack* nouvelle)
{
    for (const auto& c : std::as_const(connexionsDeLaPile))
        disconnect(c);
    connexionsDeLaPile.clear();
    pile = nouvelle;
    if (nouvelle != nullptr) {
        const auto suivre = [this] { actualiser(); };
        connexionsDeLaPile << connect(nouvelle, &QUndoStack::indexChanged, this, suivre)
                           << connect(nouvelle, &QUndoStack::cleanChanged, this, suivre)
                           << connect(nouvelle, &QUndoStack::undoTextChanged, this, suivre)
                           << connect(nouvelle, &QUndoStack::redoTextChanged, this, suivre);
    }
    actualiser();
}

QWidget* CommandesDAnnulation::champFocalise() const
{
    QWidget* focalise = QApplication::focusWidget();
    if (focalise == nullptr || focalise->window() != ancre.window())
        return nullptr;
    // While the menu bar holds the keyboard, the field that lent it the focus is still the one
    // being typed in. Once the focus has gone on, the loan is over, though the field may hear of
    // it only after these commands do.
    if (qobject_cast<const QMenuBar*>(focalise) != nullptr) {
        ChampDeSaisie* prete = ChampDeSaisie::preteALaBarre(&ancre);
        return prete != nullptr && prete->editeur()->isVisible() ? prete->editeur() : nullptr;
    }
    if (!histoire(focalise))
        return nullptr;
    return focalise;
}

void CommandesDAnnulation::suivreLeChamp(QWidget* champ)
{
    for (const auto& c : std::as_const(connexionsDuChamp))
        disconnect(c);
    connexionsDuChamp.clear();
    champSuivi = nullptr;
    if (champ == nullptr || champ->window() != ancre.window() || !histoire(champ))
        return;
    champSuivi = champ;
    const auto suivre = [this] { actualiser(); };
    if (auto* ligne = qobject_cast<QLineEdit*>(champ)) {
        // A line edit says nothing of its history: each change of its text may change it.
        connexionsDuChamp << connect(ligne, &QLineEdit::textChanged, this, suivre);
    } else if (auto* zone = qobject_cast<QPlainTextEdit*>(champ)) {
        // The text also tells whether the edit has changed the value.
        connexionsDuChamp << connect(zone, &QPlainTextEdit::undoAvailable, this, suivre)
                          << connect(zone, &QPlainTextEdit::redoAvailable, this, suivre)
                          << connect(zone, &QPlainTextEdit::textChanged, this, suivre);
    } else if (auto* texte = qobject_cast<QTextEdit*>(champ)) {
        connexionsDuChamp << connect(texte, &QTextEdit::undoAvailable, this, suivre)
                          << connect(texte, &QTextEdit::redoAvailable, this, suivre);
    }
}

void CommandesDAnnulation::actualiser()
{
    const std::optional<HistoireDuChamp> duChamp = histoire(champFocalise());
    const QString saisie = traduire(u"Saisie"_s);
    // Each item names what it would do. A field whose edit changed the value registers that edit
    // as a step as it ends: undoing past the field's own typing takes that edit back, and there
    // is nothing of the window's left to redo.
    const bool changement = duChamp && duChamp->changement;
    QString nomArriere;
    QString nomAvant;
    bool arriere = false;
    bool avant = false;
    if (duChamp && (duChamp->annulable || changement)) {
        nomArriere = saisie;
        arriere = true;
    } else if (pile && pile->canUndo()) {
        nomArriere = pile->undoText();
        arriere = true;
    }
    if (duChamp && duChamp->retablissable) {
        nomAvant = saisie;
        avant = true;
    } else if (!changement && pile && pile->canRedo()) {
        nomAvant = pile->redoText();
        avant = true;
    }
    annuler_->setText(titre(u"Annuler %@"_s, nomArriere));
    annuler_->setEnabled(arriere);
    retablir_->setText(titre(u"Rétablir %@"_s, nomAvant));
    retablir_->setEnabled(avant);
}

void CommandesDAnnulation::executer(Sens sens)
{
    const bool arriere = sens == Sens::arriere;
    QPointer<QWidget> champ = champFocalise();
    const auto duChamp = histoire(champ);
    // A field that lent the focus to the menu bar takes it back.
    const auto reprendreLeFocus = [&champ] {
        if (champ && !champ->hasFocus() && champ->isVisible() && champ->window()->isActiveWindow())
            champ->setFocus(Qt::OtherFocusReason);
    };
    if (duChamp && (arriere ? duChamp->annulable : duChamp->retablissable)) {
        rejouerDansLeChamp(champ, arriere);
        reprendreLeFocus();
        actualiser();
        return;
    }
    // The edit, committed, would end what is to redo.
    if (!pile || (!arriere && duChamp && duChamp->changement))
        return;
    // The field's edit ends before the step is replayed, so that what it typed is a step of its
    // own, behind the one undone, and not an edit that would outlive the replay.
    reprendreLeFocus();
    if (champ)
        champ->clearFocus();
    arriere ? pile->undo() : pile->redo();
    if (champ && champ->isVisible() && champ->window()->isActiveWindow())
        champ->setFocus(Qt::OtherFocusReason);
    actualiser();
}

bool CommandesDAnnulation::eventFilter(QObject* objet, QEvent* evenement)
{
    if (evenement->type() == QEvent::ShortcutOverride && objet->isWidgetType()) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        auto* widget = static_cast<QWidget*>(objet);
        if ((touche->matches(QKeySequence::Undo) || touche->matches(QKeySequence::Redo))
            && widget->window() == ancre.window()) {
            // Left unaccepted: the key goes on to the commands' shortcuts.
            touche->ignore();
            return true;
        }
    }
    return QObject::eventFilter(objet, evenement);
}
