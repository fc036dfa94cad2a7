// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/FicheServeur.h"

#include "Models/Langues/LangueInterface.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/Symboles.h"
#include "Views/Kit/Base/TexteSecable.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Disposition/LigneDeBase.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Sheets/Export/LectureDeCle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows one server draft as a form of labelled rows and reports the user's edits. An edit goes
// through changer(), which applies it to a copy, redraws and emits the new draft; a draft or a
// test result given from outside is redrawn without a signal. Which rows show, with what labels
// and hints, is decided in afficher() from the draft and the test result alone. Rows are
// registered under string keys during construction, before the first redraw looks them up.
constexpr qreal rayonDesChamps = 6;

QLineEdit* champDeTexte(const QString& invite = {}, bool secret = false)
{
    auto* champ = new QLineEdit;
    champ->setPlaceholderText(invite);
    if (secret)
        champ->setEchoMode(QLineEdit::Password);
    champ->setFont(police(StyleDeTexte::body));
    StyleDeChamp::appliquer(champ, rayonDesChamps);
    return champ;
}

// A field over its caption line.
QWidget* avecAide(QWidget* champ, QLabel* aide)
{
    auto* boite = new QWidget;
    auto* colonne = new QVBoxLayout(boite);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(3);
    colonne->addWidget(champ);
    // Without wrapping, the caption's whole sentence on one line would set the minimum width of
    // the form.
    aide->setWordWrap(true);
    colonne->addWidget(aide);
    return boite;
}

// Writes only when the text differs, because setText() moves the cursor to the end and clears the
// undo history. As afficher() runs after each keystroke, an unconditional write would throw the
// cursor out of the middle of a word being corrected.
void remplir(QLineEdit* champ, const QString& texte)
{
    if (champ->text() != texte)
        champ->setText(texte);
}

// The test result: a tinted card (orange for a failure or a key to accept, green otherwise).
class BlocDuTest : public QWidget {
public:
    QColor couleur;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter peintre(this);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        // afficher() uses the same 0.1 to work out the colour the symbol stands on, so the two
        // values must stay equal.
        peintre.setBrush(Palette::avecAlpha(couleur, 0.1f));
        peintre.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

// The fields are created without a parent and adopted as they are placed in rows and layouts.
// Three stages follow in order: the rows, then the connections, then a first afficher(), which
// needs every row to be registered.
FicheServeur::FicheServeur(const BrouillonDeServeur& brouillon, QWidget* parent)
    : QWidget(parent), brouillon_(brouillon), grille(new QGridLayout), nom(champDeTexte(u"Alamy"_s)),
      protocole(new MenuDeroulant(QVariant::fromValue(brouillon.serveur.protocole),
          MenuDeroulant::choixDe<ProtocoleDEnvoi>({{ProtocoleDEnvoi::sftp, u"SFTP"_s}, {ProtocoleDEnvoi::ftp, u"FTP"_s},
              {ProtocoleDEnvoi::s3, u"Amazon S3"_s}, {ProtocoleDEnvoi::webdav, u"WebDAV HTTPS"_s}}),
          false)),
      passif(new QCheckBox(traduire(u"Mode passif"_s))), tls(new QCheckBox(traduire(u"Chiffrement TLS"_s))),
      adresse(champDeTexte()), port(champDeTexte()), utilisateur(champDeTexte()),
      authentification(new QButtonGroup(this)), motDePasse(champDeTexte({}, true)),
      nomDeLaCle(nouveauLibelle({}, StyleDeTexte::callout)), phrase(champDeTexte({}, true)),
      region(champDeTexte(u"eu-west-3"_s)), dossier(champDeTexte()),
      aideDuDossier(nouveauLibelle({}, StyleDeTexte::caption)), empreinte(new TexteSecable),
      blocDuTest_(new BlocDuTest), lignesDuTest(nouveauLibelle({}, StyleDeTexte::callout)),
      accepter(new QPushButton(traduire(u"Accepter cette clé"_s)))
{
    // Runs the dialog modally and answers with the first selected file, or an empty path when the
    // user cancels, which choisirLaCle() takes as leaving the draft alone.
    choixDeFichier = [](QWidget* parent) {
        const auto dialogue = nouveauDialogueDeCle(parent);
        return dialogue->exec() == QDialog::Accepted && !dialogue->selectedFiles().isEmpty()
            ? dialogue->selectedFiles().constFirst()
            : QString();
    };

    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    grille->setHorizontalSpacing(10);
    grille->setVerticalSpacing(10);
    // The labels' column keeps its width and the other takes all the rest, so the fields stay
    // aligned while rows appear and disappear with the protocol.
    grille->setColumnMinimumWidth(0, largeurDesLibelles);
    grille->setColumnStretch(1, 1);
    colonne->addLayout(grille);

    ajouterRangee(u"nom"_s, nom);

    // The two FTP switches share the protocol's row and so need no label of their own; afficher()
    // shows or hides them apart from the row.
    auto* protocoles = new QWidget;
    auto* pile = new QVBoxLayout(protocoles);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(8);
    pile->addWidget(protocole, 0, Qt::AlignLeft);
    pile->addWidget(passif);
    tls->setToolTip(traduire(u"Explicite (AUTH TLS) sur le port 21, implicite sur le 990."_s));
    pile->addWidget(tls);
    ajouterRangee(u"protocole"_s, protocoles);

    auto* ligneAdresse = new QWidget;
    auto* rangeeAdresse = new QHBoxLayout(ligneAdresse);
    rangeeAdresse->setContentsMargins(0, 0, 0, 0);
    rangeeAdresse->setSpacing(8);
    rangeeAdresse->addWidget(adresse, 1);
    auto* motPort = nouveauLibelle(traduire(u"Port"_s), StyleDeTexte::callout);
    motPort->setObjectName(u"secondaire"_s);
    rangeeAdresse->addWidget(motPort);
    // Digits only, as many as let 0 and 65536 through: the sheet's validation reports them.
    port->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,6}"_s), port));
    port->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    port->setFixedWidth(largeurDuPort);
    rangeeAdresse->addWidget(port);
    ajouterRangee(u"adresse"_s, ligneAdresse);

    ajouterRangee(u"utilisateur"_s, utilisateur);

    auto* segments = new QWidget;
    auto* rangeeSegments = new QHBoxLayout(segments);
    rangeeSegments->setContentsMargins(0, 0, 0, 0);
    rangeeSegments->setSpacing(0);
    // The button ids follow the order of the texts: 0 for the password, 1 for the SSH key. The
    // click handler and afficher() both rely on these numbers, so a reordering must be carried
    // over to them.
    int numero = 0;
    for (const QString& texte : {u"Mot de passe"_s, u"Clé SSH"_s}) {
        auto* bouton = new QPushButton(traduire(texte));
        bouton->setCheckable(true);
        authentification->addButton(bouton, numero++);
        rangeeSegments->addWidget(bouton);
    }
    rangeeSegments->addStretch(1);
    ajouterRangee(u"authentification"_s, segments);

    ajouterRangee(u"motDePasse"_s, motDePasse);

    auto* ligneCle = new QWidget;
    auto* rangeeCle = new QHBoxLayout(ligneCle);
    rangeeCle->setContentsMargins(0, 0, 0, 0);
    rangeeCle->setSpacing(8);
    auto* choisir = new QPushButton(traduire(u"Choisir…"_s));
    rangeeCle->addWidget(choisir);
    rangeeCle->addWidget(nomDeLaCle, 1);
    ajouterRangee(u"cle"_s, ligneCle);

    ajouterRangee(u"phrase"_s,
        avecAide(phrase,
            nouveauLibelle(traduire(u"Celle de la clé, si elle en a une. La clé est lue une fois et gardée dans le "
                                    u"trousseau."_s),
                StyleDeTexte::caption)));
    ajouterRangee(u"region"_s,
        avecAide(region,
            nouveauLibelle(traduire(u"Vide, elle se déduit de l'adresse ; un refus du serveur la corrige."_s),
                StyleDeTexte::caption)));
    ajouterRangee(u"dossier"_s, avecAide(dossier, aideDuDossier));

    auto* ligneEmpreinte = new QWidget;
    auto* rangeeEmpreinte = new QHBoxLayout(ligneEmpreinte);
    rangeeEmpreinte->setContentsMargins(0, 0, 0, 0);
    rangeeEmpreinte->setSpacing(8);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The system's fixed-pitch font comes with its own size; it is brought to that of the
    // captions.
    mono.setPointSizeF(police(StyleDeTexte::caption).pointSizeF());
    empreinte->setFont(mono);
    rangeeEmpreinte->addWidget(empreinte, 1);
    auto* oublier = new QPushButton(traduire(u"Oublier"_s));
    oublier->setToolTip(traduire(u"Retenue au premier contact ; à oublier si le serveur a changé de clé."_s));
    rangeeEmpreinte->addWidget(oublier);
    ajouterRangee(u"empreinte"_s, ligneEmpreinte);

    auto* dansLeBloc = new QHBoxLayout(blocDuTest_);
    dansLeBloc->setContentsMargins(10, 10, 10, 10);
    dansLeBloc->setSpacing(8);
    // The symbol and its invalid colour are placeholders: afficher() sets both each time it shows
    // a result.
    auto* symbole = new VueDeSymbole(
        u"checkmark.circle.fill"_s, police(StyleDeTexte::callout), [](const QWidget*) { return QColor(); });
    // afficher() finds the symbol again by this name, so both places must change together.
    symbole->setObjectName(u"symboleDuTest"_s);
    dansLeBloc->addWidget(symbole, 0, Qt::AlignTop);
    auto* texteDuBloc = new QVBoxLayout;
    texteDuBloc->setSpacing(6);
    lignesDuTest->setWordWrap(true);
    lignesDuTest->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A fingerprint or an address in a server's message is one long word: it must not widen the
    // form past its sheet, where the fields would go out of sight. The text takes the form's width
    // and wraps where it can; it stays whole for a selection.
    lignesDuTest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texteDuBloc->addWidget(lignesDuTest);
    texteDuBloc->addWidget(accepter, 0, Qt::AlignLeft);
    dansLeBloc->addLayout(texteDuBloc, 1);
    colonne->addWidget(blocDuTest_);
    colonne->addStretch(1);

    // textEdited is emitted for the user's typing only, not for setText(), so the fields
    // afficher() fills do not come back here as edits.
    connect(
        nom, &QLineEdit::textEdited, this, [this](const QString& t) { changer([&](auto& b) { b.serveur.nom = t; }); });
    connect(protocole, &MenuDeroulant::selectionModifiee, this,
        [this](const QVariant& v) { changer([&](auto& b) { b.changerDeProtocole(v.value<ProtocoleDEnvoi>()); }); });
    // Unlike textEdited, toggled is also emitted when the code changes the box, which is why
    // afficher() blocks the signals of both boxes while it sets them.
    connect(passif, &QCheckBox::toggled, this, [this](bool v) { changer([&](auto& b) { b.serveur.modePassif = v; }); });
    connect(tls, &QCheckBox::toggled, this, [this](bool v) { changer([&](auto& b) { b.serveur.tls = v; }); });
    connect(adresse, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.serveur.adresse = t; }); });
    // An emptied field converts to 0, so the draft holds port 0 until digits are typed.
    connect(port, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.serveur.port = t.toLongLong(); }); });
    connect(utilisateur, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.serveur.utilisateur = t; }); });
    // idClicked answers clicks only, so the setChecked() in afficher() does not reach this
    // handler.
    connect(authentification, &QButtonGroup::idClicked, this,
        [this](int id) { changer([&](auto& b) { b.serveur.authentificationParCle = id == 1; }); });
    connect(motDePasse, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.secrets.motDePasse = t; }); });
    connect(phrase, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.secrets.phraseDeLaCle = t; }); });
    connect(region, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.serveur.region = t; }); });
    connect(dossier, &QLineEdit::textEdited, this,
        [this](const QString& t) { changer([&](auto& b) { b.serveur.cheminDistant = t; }); });
    connect(choisir, &QPushButton::clicked, this, [this] { choisirLaCle(); });
    connect(oublier, &QPushButton::clicked, this, [this] { oublierLaCleDuServeur(); });
    // Accepting is not an edit of this form's copy: only a signal goes out, and the host key's row
    // appears once a draft holding the key is given back through setBrouillon().
    connect(accepter, &QPushButton::clicked, this, [this] { Q_EMIT empreinteAcceptee(); });

    suivreLApparence(this, [this, motPort] {
        const QColor secondaire = Palette::texteSecondaire(palette());
        for (const Rangee& r : std::as_const(rangees))
            colorerLeTexte(r.libelle, secondaire);
        // Captions are recognised by their font, smaller than the callout size, so a caption added
        // later is coloured without being listed. The key's name is left out because afficher()
        // chooses its colour from whether a key is set.
        for (QLabel* l : findChildren<QLabel*>())
            if (l != nomDeLaCle && l != lignesDuTest
                && l->font().pointSizeF() < police(StyleDeTexte::callout).pointSizeF())
                colorerLeTexte(l, secondaire);
        colorerLeTexte(motPort, secondaire);
        // The key's name and the test card also take colours from the palette, so they are redone
        // here.
        afficher();
    });
    afficher();
}

void FicheServeur::ajouterRangee(const QString& cle, QWidget* contenu)
{
    auto* libelle = nouveauLibelle({}, StyleDeTexte::callout);
    libelle->setFixedWidth(largeurDesLibelles);
    libelle->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Rows are appended at the end of the grid, so the order of the calls in the constructor is
    // the order on screen. The label starts empty; afficher() gives it its text.
    const int ligne = grille->rowCount();
    grille->addWidget(libelle, ligne, 0, Qt::AlignRight | Qt::AlignTop);
    grille->addWidget(contenu, ligne, 1);
    rangees.insert(cle, {libelle, contenu});
}

QLabel* FicheServeur::libelle(const QString& cle) const
{
    const auto rangee = rangees.find(cle);
    // An unknown key gives a null pointer, which the caller must check.
    return rangee == rangees.end() ? nullptr : rangee->libelle;
}

bool FicheServeur::event(QEvent* evenement)
{
    const bool traite = QWidget::event(evenement);
    // The layout has placed the rows when the request reaches the form.
    if (evenement->type() == QEvent::LayoutRequest || evenement->type() == QEvent::Resize
        || evenement->type() == QEvent::Show)
        alignerLesLibelles();
    return traite;
}

void FicheServeur::alignerLesLibelles()
{
    for (const Rangee& rangee : std::as_const(rangees)) {
        // Hidden rows are skipped; showing one triggers a new layout request, which brings it back
        // here. Visibility is asked relative to the form, so the answer holds even before the form
        // itself is on screen.
        if (!rangee.contenu->isVisibleTo(this))
            continue;
        const int marge = margeSurLaLigneDeBase(rangee.libelle, rangee.contenu);
        // A changed margin asks for a new layout, and that request returns here through event().
        // Writing only a different value lets the exchange settle instead of repeating forever.
        if (rangee.libelle->contentsMargins().top() != marge)
            rangee.libelle->setContentsMargins(0, marge, 0, 0);
    }
}

// The common path of the form's edits: the change is made on a copy, then compared with the
// current draft. A change that alters nothing, such as a click on the authentication button
// already chosen, ends there without a redraw or a signal.
void FicheServeur::changer(const std::function<void(BrouillonDeServeur&)>& changement)
{
    BrouillonDeServeur nouveau = brouillon_;
    changement(nouveau);
    if (nouveau == brouillon_)
        return;
    // Stored before the signal is emitted, so a receiver that answers with setBrouillon() finds
    // the form already up to date.
    brouillon_ = nouveau;
    afficher();
    Q_EMIT brouillonModifie(brouillon_);
}

void FicheServeur::setBrouillon(const BrouillonDeServeur& brouillon)
{
    // No signal is emitted, since the draft comes from the owner. The displayed test result is not
    // touched either: switching to another server also calls for setTest().
    brouillon_ = brouillon;
    afficher();
}

void FicheServeur::setTest(const std::optional<TestDeConnexion::Bilan>& test)
{
    test_ = test;
    afficher();
}

// Runs after every edit, so it must not disturb the field being typed in, nor raise edits of its
// own.
void FicheServeur::afficher()
{
    const ServeurDEnvoi& s = brouillon_.serveur;
    const bool sftp = s.protocole == ProtocoleDEnvoi::sftp;
    const bool s3 = s.protocole == ProtocoleDEnvoi::s3;
    // The draft can keep its choice of key authentication under another protocol, but the choice
    // counts only for SFTP. An S3 draft with the flag set therefore still shows its secret key
    // field, and the password and SSH key rows never show together.
    const bool parCle = sftp && s.authentificationParCle;
    const auto montrer = [this](const QString& cle, bool visible, const QString& libelle = {}) {
        // On a Qt container that can be modified, operator[] creates a missing entry, which would
        // have no widgets behind it. Each key used below must therefore have been registered by
        // ajouterRangee().
        const Rangee& r = rangees[cle];
        r.libelle->setText(libelle.isEmpty() ? QString() : traduire(libelle));
        r.libelle->setVisible(visible);
        r.contenu->setVisible(visible);
    };
    montrer(u"nom"_s, true, u"Nom"_s);
    montrer(u"protocole"_s, true, u"Protocole"_s);
    montrer(u"adresse"_s, true, u"Adresse"_s);
    montrer(u"utilisateur"_s, true, s3 ? u"ID de clé d'accès"_s : u"Nom d'utilisateur"_s);
    montrer(u"authentification"_s, sftp, u"Authentification"_s);
    montrer(u"motDePasse"_s, !parCle, s3 ? u"Clé secrète"_s : u"Mot de passe"_s);
    montrer(u"cle"_s, parCle, u"Clé SSH"_s);
    montrer(u"phrase"_s, parCle, u"Phrase secrète"_s);
    montrer(u"region"_s, s3, u"Région"_s);
    montrer(u"dossier"_s, true, s3 ? u"Bucket et dossier"_s : u"Dossier distant"_s);
    // Shown only once a host key is recorded, so forgetting the key also removes the row along
    // with its button.
    montrer(u"empreinte"_s, sftp && !s.empreinteDeLHote.isEmpty(), u"Clé du serveur"_s);

    remplir(nom, s.nom);
    protocole->setSelection(QVariant::fromValue(s.protocole));
    passif->setVisible(s.protocole == ProtocoleDEnvoi::ftp);
    tls->setVisible(s.protocole == ProtocoleDEnvoi::ftp);
    {
        // setChecked() emits toggled; without the blockers, loading a draft would start an edit in
        // the middle of this redraw, before the second box holds its value.
        const QSignalBlocker a(passif), b(tls);
        passif->setChecked(s.modePassif);
        tls->setChecked(s.tls);
    }
    adresse->setPlaceholderText(s3 ? u"s3.eu-west-3.amazonaws.com"_s : u"photos.exemple.fr"_s);
    remplir(adresse, s.adresse);
    // Compares numbers, not texts, to respect what is being typed. An emptied field reads as 0 and
    // matches port 0, so it stays empty instead of turning into "0"; likewise "022" stays as typed
    // for port 22.
    if (port->text().toLongLong() != s.port)
        remplir(port, QString::number(s.port));
    remplir(utilisateur, s.utilisateur);
    // The group is exclusive by default, so checking one button releases the other.
    authentification->button(s.authentificationParCle ? 1 : 0)->setChecked(true);
    remplir(motDePasse, brouillon_.secrets.motDePasse);
    nomDeLaCle->setText(s.nomDeLaCle.isEmpty() ? traduire(u"Aucune clé choisie"_s) : s.nomDeLaCle);
    colorerLeTexte(
        nomDeLaCle, s.nomDeLaCle.isEmpty() ? Palette::texteSecondaire(palette()) : Palette::textePrincipal(palette()));
    remplir(phrase, brouillon_.secrets.phraseDeLaCle);
    remplir(region, s.region);
    remplir(dossier, s.cheminDistant);
    dossier->setPlaceholderText(s3                   ? u"mon-bucket/photos"_s
            : s.protocole == ProtocoleDEnvoi::webdav ? u"/remote.php/dav/files/moi/Photos"_s
                                                     : u"/upload"_s);
    aideDuDossier->setText(s3 ? traduire(u"Le bucket, puis le dossier où ranger les photos."_s)
                              : traduire(u"Là où les photos sont déposées ; les dossiers manquants sont créés."_s));
    empreinte->setTexte(s.empreinteDeLHote);

    blocDuTest_->setVisible(test_.has_value());
    if (test_) {
        // Apart from the protocol, these are the conditions
        // EditeurDeBrouillons::accepterLEmpreinte() checks, so the button is offered only when
        // accepting can succeed. A change to one calls for the same change to the other.
        const bool aAccepter
            = test_->empreinteAAccepter && test_->empreinte && !test_->erreur && sftp && s.empreinteDeLHote.isEmpty();
        // A key awaiting acceptance is shown in the warning style although the test reported no
        // error, because the user still has something to check.
        const bool ennui = test_->erreur.has_value() || aAccepter;
        const QColor couleur
            = ennui ? Palette::couleur(CouleurSysteme::orange) : Palette::couleur(CouleurDePalette::accent, this);
        // The cast holds because the constructor always puts a BlocDuTest in this member.
        static_cast<BlocDuTest*>(blocDuTest_)->couleur = couleur;
        auto* symbole = blocDuTest_->findChild<VueDeSymbole*>(u"symboleDuTest"_s);
        symbole->setNom(ennui ? u"exclamationmark.triangle.fill"_s : u"checkmark.circle.fill"_s);
        // The card's tint is translucent, so the symbol's contrast is measured against the opaque
        // colour obtained by laying that tint over the window's.
        const QColor sous = Palette::superposee(Palette::avecAlpha(couleur, 0.1f), palette().color(QPalette::Window));
        const QColor lisible = Palette::lisibleSur(couleur, sous, Palette::contrasteDesSymboles);
        symbole->setCouleur([lisible](const QWidget*) { return lisible; });
        // The completed steps come first, then either the error or the key to verify: an error
        // rules out acceptance, so these two never appear together.
        QStringList lignes = test_->etapes;
        if (test_->erreur)
            lignes.append(*test_->erreur);
        if (aAccepter) {
            lignes.append(traduire(u"Première connexion à ce serveur : vérifiez que sa clé est bien celle-ci avant de "
                                   u"l'accepter."_s));
            lignes.append(*test_->empreinte);
        }
        lignesDuTest->setText(lignes.join(u"\n"_s));
        accepter->setVisible(aAccepter);
        // The card's colour is a plain field, and setting it repaints nothing by itself.
        blocDuTest_->update();
    }
}

std::unique_ptr<QFileDialog> FicheServeur::nouveauDialogueDeCle(QWidget* parent)
{
    auto dialogue = std::make_unique<QFileDialog>(parent,
        traduire(u"Choisissez la clé privée (id_ed25519, id_rsa…), en général dans le dossier .ssh."_s),
        QDir::home().filePath(u".ssh"_s));
    // Set first, because Qt expects a file dialog's options before its other properties. With Qt's
    // own dialog, the filter and button text below do not depend on what the platform's dialog
    // supports.
    dialogue->setOption(QFileDialog::DontUseNativeDialog, true);
    dialogue->setFileMode(QFileDialog::ExistingFile);
    // Hidden entries are included because names beginning with a dot, such as the starting
    // folder's, are hidden on Unix systems.
    dialogue->setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    dialogue->setLabelText(QFileDialog::Accept, traduire(u"Choisir"_s));
    return dialogue;
}

void FicheServeur::choisirLaCle()
{
    const QString chemin = choixDeFichier ? choixDeFichier(this) : QString();
    // Cancelling keeps the key already in the draft.
    if (chemin.isEmpty())
        return;
    const std::optional<CleLue> cle = lireLaCle(chemin);
    // The key's text and name change in a single edit, so no receiver sees one without the other.
    // If the file gives no key, both are emptied: the former key is dropped and the form says that
    // none is chosen.
    changer([&](BrouillonDeServeur& b) {
        b.secrets.clePrivee = cle ? cle->texte : QString();
        b.serveur.nomDeLaCle = cle ? cle->nom : QString();
    });
}

void FicheServeur::oublierLaCleDuServeur()
{
    // Emptying the recorded key also reopens acceptance, which both this form and the draft editor
    // refuse while a key is present.
    changer([](BrouillonDeServeur& b) { b.serveur.empreinteDeLHote.clear(); });
}

std::optional<QString> FicheServeur::libelleDeLaRangee(const QString& cle) const
{
    const auto r = rangees.constFind(cle);
    // isHidden() tells whether the row itself was hidden, whereas isVisible() would also be false
    // for every row while the form is not on screen.
    if (r == rangees.constEnd() || r->contenu->isHidden())
        return std::nullopt;
    return r->libelle->text();
}

// These keys name single widgets, not rows: "port", "passif" and "tls" have no row of their own,
// while row keys such as "protocole" or "cle" are unknown here and give a null pointer.
QWidget* FicheServeur::champ(const QString& cle) const
{
    if (cle == u"nom")
        return nom;
    if (cle == u"adresse")
        return adresse;
    if (cle == u"port")
        return port;
    if (cle == u"utilisateur")
        return utilisateur;
    if (cle == u"motDePasse")
        return motDePasse;
    if (cle == u"phrase")
        return phrase;
    if (cle == u"region")
        return region;
    if (cle == u"dossier")
        return dossier;
    if (cle == u"nomDeLaCle")
        return nomDeLaCle;
    if (cle == u"empreinte")
        return empreinte;
    if (cle == u"passif")
        return passif;
    if (cle == u"tls")
        return tls;
    if (cle == u"lignesDuTest")
        return lignesDuTest;
    return nullptr;
}
