// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/FormulaireAide.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Reglages/AppSettings.h"
#include "Service/PVAccount.h"
#include "Service/PVClient.h"
#include "Views/Aide/ValidationDeLAide.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Fenetres/IconesDePanneau.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Settings/ReglagesMisesAJour.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "Views/Sheets/Travaux/Teintes.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Threads/SurUnFil.h"
#include "platform/Threads/TachePrincipale.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The sends of every form, kept here rather than by the form so that closing the form does not
// stop them: each runs to its end and then finds its form, or nothing.
std::vector<TachePrincipale<void>>& envois()
{
    static std::vector<TachePrincipale<void>> taches;
    return taches;
}

// A one-point line in the kit's border colour.
class Separateur : public QWidget {
public:
    Separateur() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Palette::couleur(CouleurDePalette::bordure, this));
    }
};

// A text on one line, shortened in the middle when the room is short.
class TexteAbrege : public QLabel {
public:
    TexteAbrege() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }

    void setComplet(const QString& texte)
    {
        complet = texte;
        abreger();
    }

protected:
    void resizeEvent(QResizeEvent* evenement) override
    {
        QLabel::resizeEvent(evenement);
        abreger();
    }

private:
    void abreger() { setText(fontMetrics().elidedText(complet, Qt::ElideMiddle, std::max(0, width()))); }

    QString complet;
};

std::optional<QString> parLeDialogueDuSysteme(QWidget* parent)
{
    IconesDePanneau icones;
    QFileDialog panneau(parent, traduire(u"Choisissez une capture d'écran ou un fichier à joindre."_s));
    panneau.setIconProvider(&icones);
    panneau.setFileMode(QFileDialog::ExistingFile);
    if (panneau.exec() != QDialog::Accepted || panneau.selectedFiles().isEmpty())
        return std::nullopt;
    return panneau.selectedFiles().constFirst();
}

QPushButton* bouton(const QString& texte)
{
    auto* b = new QPushButton(texte);
    b->setAutoDefault(false);
    return b;
}

} // namespace

FormulaireAide::FormulaireAide(AppSettings& settings, PVAccount& compte, QWidget* parent)
    : QDialog(parent), settings(settings), compte(compte), selecteur(parLeDialogueDuSysteme)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(traduire(u"Nous écrire"_s));
    construire();
    // The address row follows the account's sign-in.
    suivreEnContinu(this, [this] {
        connecte = this->compte.isSignedIn();
        emailDuCompte_->setText(this->compte.email());
        actualiser();
    });
    suivreLApparence(this, [this] {
        reteindre(this);
        QPalette fond = champs_->viewport()->palette();
        fond.setColor(QPalette::Window, fondDeFenetre(this));
        champs_->viewport()->setPalette(fond);
        champs_->widget()->setPalette(fond);
        boutonRetirer_->setIcon(Symboles::icone(u"xmark.circle.fill"_s, couleurDeTeinte(Teinte::secondaire, this)));
    });
}

FormulaireAide::~FormulaireAide() = default;

void FormulaireAide::construire()
{
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->setSpacing(0);

    auto* tete = new QVBoxLayout;
    tete->setContentsMargins(20, 20, 20, 20);
    tete->setSpacing(4);
    titre_ = nouveauLibelle(traduire(u"Nous écrire"_s), StyleDeTexte::title3, QFont::DemiBold, this);
    auto* note = nouveauLibelle(traduire(u"Une réponse arrivera à l'adresse indiquée. Décrivez ce que vous faisiez et "
                                         u"ce qui s'est passé."_s),
        StyleDeTexte::callout, std::nullopt, this);
    note->setWordWrap(true);
    teinter(note, Teinte::secondaire);
    tete->addWidget(titre_);
    tete->addWidget(note);
    racine->addLayout(tete);
    racine->addWidget(new Separateur);

    // The fields.
    champs_ = new QScrollArea(this);
    champs_->setWidgetResizable(true);
    // Not a place of its own for the keyboard, where nothing would show it: Tab goes to its fields.
    champs_->setFocusPolicy(Qt::NoFocus);
    champs_->setFrameShape(QFrame::NoFrame);
    champs_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    champs_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* contenu = new QWidget;
    auto* colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(20, 20, 20, 20);
    colonne->setSpacing(16);

    QList<std::pair<SujetAide, QString>> sujets;
    for (const SujetAide s : SujetsAide::tous())
        sujets.append({s, SujetsAide::libelle(s)});
    menuDuSujet_ = new MenuDeroulant(QVariant::fromValue(sujet_), MenuDeroulant::choixDe(sujets), false);
    connect(menuDuSujet_, &MenuDeroulant::selectionModifiee, this, [this](const QVariant& valeur) {
        sujet_ = valeur.value<SujetAide>();
        menuDuSujet_->setSelection(valeur);
    });
    auto* ligneDuSujet = new QWidget;
    auto* rangeeDuSujet = new QHBoxLayout(ligneDuSujet);
    rangeeDuSujet->setContentsMargins(0, 0, 0, 0);
    rangeeDuSujet->addWidget(menuDuSujet_);
    rangeeDuSujet->addStretch(1);
    colonne->addWidget(new LabeledField(traduire(u"Objet"_s), ligneDuSujet));

    emailDuCompte_ = nouveauLibelle({}, StyleDeTexte::callout);
    teinter(emailDuCompte_, Teinte::secondaire);
    champAdresseDuCompte_ = new LabeledField(traduire(u"Votre adresse"_s), emailDuCompte_);
    colonne->addWidget(champAdresseDuCompte_);
    saisieEmail_ = new QLineEdit;
    saisieEmail_->setFont(police(StyleDeTexte::body));
    StyleDeChamp::appliquer(saisieEmail_, 6);
    connect(saisieEmail_, &QLineEdit::textChanged, this, [this](const QString& texte) {
        email_ = texte;
        actualiser();
    });
    champAdresse_ = new LabeledField(traduire(u"Votre adresse"_s), saisieEmail_, std::nullopt,
        traduire(u"Nécessaire pour vous répondre : vous n'êtes pas connecté."_s));
    colonne->addWidget(champAdresse_);

    saisieMessage_ = new QPlainTextEdit;
    saisieMessage_->setFont(police(StyleDeTexte::callout));
    saisieMessage_->setTabChangesFocus(true);
    StyleDeChamp::appliquer(saisieMessage_, 7);
    saisieMessage_->setMinimumHeight(QFontMetrics(saisieMessage_->font()).lineSpacing() * 8
        + 2 * StyleDeChamp::margeVerticale + 2 * int(saisieMessage_->document()->documentMargin()));
    connect(saisieMessage_, &QPlainTextEdit::textChanged, this, [this] {
        message_ = saisieMessage_->toPlainText();
        actualiser();
    });
    colonne->addWidget(new LabeledField(traduire(u"Message"_s), saisieMessage_));

    auto* lignePiece = new QWidget;
    auto* rangeePiece = new QHBoxLayout(lignePiece);
    rangeePiece->setContentsMargins(0, 0, 0, 0);
    rangeePiece->setSpacing(10);
    boutonFichier_ = bouton(traduire(u"Choisir un fichier…"_s));
    connect(boutonFichier_, &QPushButton::clicked, this, &FormulaireAide::choisirFichier);
    auto* abrege = new TexteAbrege;
    abrege->setFont(police(StyleDeTexte::caption));
    teinter(abrege, Teinte::secondaire);
    texteDeLaPiece_ = abrege;
    boutonRetirer_ = new QToolButton;
    boutonRetirer_->setAutoRaise(true);
    boutonRetirer_->setToolTip(traduire(u"Retirer la pièce jointe"_s));
    boutonRetirer_->setAccessibleName(traduire(u"Retirer la pièce jointe"_s));
    connect(boutonRetirer_, &QToolButton::clicked, this, [this] {
        piece_.reset();
        actualiser();
    });
    rangeePiece->addWidget(boutonFichier_);
    rangeePiece->addWidget(texteDeLaPiece_, 1);
    rangeePiece->addWidget(boutonRetirer_);
    rangeePiece->addStretch(0);
    colonne->addWidget(new LabeledField(traduire(u"Pièce jointe"_s), lignePiece, std::nullopt,
        traduire(u"Facultative. Une capture d'écran aide beaucoup. 4 Mo au plus."_s)));

    colonne->addStretch(1);
    champs_->setWidget(contenu);
    racine->addWidget(champs_, 1);

    // The confirmation, in place of the fields once the message is accepted.
    confirmation_ = new QWidget(this);
    auto* pile = new QVBoxLayout(confirmation_);
    pile->setContentsMargins(20, 20, 20, 20);
    pile->setSpacing(12);
    pile->addStretch(1);
    auto* coche = new VueDeSymbole(u"checkmark.circle.fill"_s, police(StyleDeTexte::largeTitle),
        [](const QWidget* vue) { return Palette::couleur(CouleurDePalette::accent, vue); });
    pile->addWidget(coche, 0, Qt::AlignHCenter);
    titreDeConfirmation_ = nouveauLibelle({}, StyleDeTexte::title3, QFont::DemiBold);
    titreDeConfirmation_->setAlignment(Qt::AlignHCenter);
    pile->addWidget(titreDeConfirmation_);
    texteDeConfirmation_ = nouveauLibelle({}, StyleDeTexte::callout);
    texteDeConfirmation_->setAlignment(Qt::AlignHCenter);
    texteDeConfirmation_->setWordWrap(true);
    teinter(texteDeConfirmation_, Teinte::secondaire);
    pile->addWidget(texteDeConfirmation_);
    pile->addStretch(1);
    racine->addWidget(confirmation_, 1);
    racine->addWidget(new Separateur);

    // The warning stands above the buttons, where the user looks after pressing one, whatever
    // the scrolling of the fields.
    avertissement_ = new NoteASymbole(u"exclamationmark.triangle.fill"_s, StyleDeTexte::caption, Teinte::orange);
    auto* placeDeLAvertissement = new QVBoxLayout;
    placeDeLAvertissement->setContentsMargins(16, 12, 16, 0);
    placeDeLAvertissement->addWidget(avertissement_);
    racine->addLayout(placeDeLAvertissement);

    auto* barre = new QHBoxLayout;
    barre->setContentsMargins(16, 16, 16, 16);
    barre->addStretch(1);
    boutonFermer_ = bouton(traduire(u"Annuler"_s));
    connect(boutonFermer_, &QPushButton::clicked, this, &QDialog::reject);
    boutonEnvoyer_ = new QPushButton(traduire(u"Envoyer"_s));
    boutonEnvoyer_->setDefault(true);
    connect(boutonEnvoyer_, &QPushButton::clicked, this, &FormulaireAide::envoyer);
    barre->addWidget(boutonFermer_);
    barre->addWidget(boutonEnvoyer_);
    racine->addLayout(barre);
}

bool FormulaireAide::emailValide() const
{
    return ValidationDeLAide::emailValide(connecte, email_);
}

bool FormulaireAide::peutEnvoyer() const
{
    return ValidationDeLAide::peutEnvoyer(envoi_, emailValide(), message_);
}

QString FormulaireAide::adresse() const
{
    return connecte ? compte.email() : email_;
}

void FormulaireAide::actualiser()
{
    champAdresseDuCompte_->setVisible(connecte);
    champAdresse_->setVisible(!connecte);

    const bool avecPiece = piece_.has_value();
    if (avecPiece) {
        static_cast<TexteAbrege*>(texteDeLaPiece_)
            ->setComplet(joindreParTirets({piece_->nom, tailleEnOctets(piece_->donnees.size())}));
    }
    texteDeLaPiece_->setVisible(avecPiece);
    boutonRetirer_->setVisible(avecPiece);
    avertissement_->setVisible(erreur_.has_value());
    if (erreur_)
        avertissement_->setTexte(*erreur_);

    champs_->setVisible(!envoye_);
    confirmation_->setVisible(envoye_);
    if (envoye_) {
        titreDeConfirmation_->setText(remisAuCourrier_ ? traduire(u"Message envoyé"_s) : traduire(u"Message reçu"_s));
        texteDeConfirmation_->setText(remisAuCourrier_
                ? formaterTraduit(u"Vous recevrez une réponse à %@."_s, {adresse()})
                : traduire(u"Il a été enregistré sur le service, mais l'envoi par courriel n'y est pas configuré : la "
                           u"réponse pourra tarder."_s));
    }
    boutonFermer_->setText(envoye_ ? traduire(u"Fermer"_s) : traduire(u"Annuler"_s));
    boutonEnvoyer_->setVisible(!envoye_);
    boutonEnvoyer_->setEnabled(peutEnvoyer());
    setFixedSize(largeur, envoye_ ? hauteurEnvoye : hauteur);
}

void FormulaireAide::setSelecteurDeFichier(SelecteurDeFichier nouveau)
{
    selecteur = std::move(nouveau);
}

void FormulaireAide::choisirFichier()
{
    const std::optional<QString> chemin = selecteur ? selecteur(this) : std::nullopt;
    if (!chemin)
        return;
    const Resultat<PieceJointe, RefusDePiece> lue = PiecesJointes::lire(*chemin);
    if (lue) {
        erreur_.reset();
        piece_ = *lue;
    } else if (lue.echec().cas == RefusDePiece::Cas::tropLourde) {
        erreur_ = lue.echec().message();
    } else {
        return;
    }
    actualiser();
}

void FormulaireAide::envoyer()
{
    if (!peutEnvoyer())
        return;
    envoi_ = true;
    erreur_.reset();
    actualiser();

    PVClient client{settings.serverURL(), compte.token(), {}};
    MessageDAide lettre{adresse(), SujetsAide::rawValue(sujet_), message_, contexteDuMessage(), std::nullopt};
    if (piece_)
        lettre.piece = MessageDAide::Piece{piece_->nom, piece_->donnees};

    auto& taches = envois();
    std::erase_if(taches, [](const TachePrincipale<void>& t) { return t.estFinie(); });
    // The request does not look at the task's stop: nothing cancels a send once it left.
    taches.emplace_back([client = std::move(client), lettre = std::move(lettre), formulaire = QPointer(this)](
                            std::stop_token) -> QCoro::Task<void> {
        auto requete = surUnFil([client, lettre] { return client.support(lettre); });
        const Resultat<QJsonObject, PVError> reponse = co_await requete;
        if (!formulaire)
            co_return;
        if (reponse)
            formulaire->recevoir(*reponse);
        else
            formulaire->echouer(reponse.echec());
    });
}

void FormulaireAide::recevoir(const QJsonObject& reponse)
{
    remisAuCourrier_ = remisAuCourrierDe(reponse);
    envoye_ = true;
    envoi_ = false;
    actualiser();
}

void FormulaireAide::echouer(const PVError& erreur)
{
    // The client's sentence for a busy service names the analysis; here the user wrote to the support.
    const bool indisponible = erreur.cas() == PVError::Cas::http
        && (erreur.code() == u"service_indisponible"_s || erreur.code() == u"surcharge"_s);
    const QString description = indisponible
        ? traduire(u"Le service d'aide est momentanément indisponible. Réessayez dans un moment."_s)
        : erreur.errorDescription();
    erreur_ = description.isEmpty() ? traduire(u"Le message n'a pas pu être envoyé. Réessayez dans un instant."_s)
                                    : description;
    envoi_ = false;
    actualiser();
}

bool FormulaireAide::remisAuCourrierDe(const QJsonObject& reponse)
{
    const QJsonValue envoye = reponse.value(u"envoye");
    return envoye.isBool() ? envoye.toBool() : true;
}

int FormulaireAide::envoisEnCours()
{
    return int(std::count_if(
        envois().cbegin(), envois().cend(), [](const TachePrincipale<void>& t) { return !t.estFinie(); }));
}

QString FormulaireAide::versionCourte()
{
    // "1.0 (12)": the version before the build number.
    const QString version = texteDeVersion().section(u' ', 0, 0);
    return version.isEmpty() ? u"1.0"_s : version;
}

QString FormulaireAide::contexteDuMessage()
{
    return u"Pictavo "_s + versionCourte() + u" · "_s + QSysInfo::prettyProductName();
}

void FormulaireAide::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), fondDeFenetre(this));
}
