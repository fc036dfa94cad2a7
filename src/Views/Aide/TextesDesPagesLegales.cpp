// SPDX-License-Identifier: GPL-3.0-or-later
// The static sections of the legal pages, in French and in English. They say what the program
// does: where it keeps its data on the computer, what it sends to the remote description service
// and to the user's own servers, and under which licence it is distributed.
#include "Views/Aide/PagesLegales.h"

using namespace Qt::StringLiterals;

namespace {

using Section = PagesLegales::Section;

// Holds the fixed wording of the three legal pages as lists of titled sections, one function per
// page, and hands out the list asked for. sectionsFixes picks the function from the page; that
// function returns its French list when its argument is true and its English list otherwise. The
// texts do not pass through traduire, so a change has to be made by hand in both lists, keeping
// the same sections in the same order. The version dates are constants in PagesLegales.cpp and do
// not follow an edit made here.
QList<Section> mentions(bool fr)
{
    // False stands for every language but French, not for English alone, because sections() passes
    // the result of comparing langueCourante() with French. With a Spanish interface the argument
    // is false, the English list is returned, and noteDesLangues supplies the line saying that the
    // pages exist in two languages only.
    if (fr) {
        // Each entry fills Section in field order, title then text. Both are QString, so swapping
        // them would still compile and put the body in the title. A long text is written as
        // adjacent literals that the compiler joins into one, and the _s after the last piece
        // applies to the whole. Each piece must therefore carry its own space or line break at its
        // end: "publique " followed by "générale" reads as two words only thanks to that space.
        return {
            {u"Éditeur"_s,
                u"Pictavo pour Linux est un logiciel libre, publié par ses contributeurs sous la licence publique "
                u"générale GNU, version 3 ou toute version ultérieure (GPL-3.0-or-later). Il est fourni sans "
                u"aucune garantie, dans les limites permises par la loi.\n"
                u"Pour nous écrire : « Besoin d’aide ? », en bas de la colonne de gauche de l’application."_s},
            {u"Hébergement"_s,
                u"L’application s’exécute entièrement sur votre ordinateur : elle n’est hébergée nulle part. Elle "
                u"ne s’adresse qu’à trois sortes de serveurs :\n"
                u"• le service de description à distance (par défaut production.service.pictavo.app), pour les "
                u"analyses, les traductions, le compte et les achats ; il est exploité par son propre opérateur ;\n"
                u"• le flux des mises à jour (pictavo.app), lu pour savoir si une nouvelle version existe ;\n"
                u"• les serveurs que vous réglez vous-même pour envoyer vos photos (SFTP, FTP, S3, WebDAV)."_s},
            {u"Propriété intellectuelle"_s,
                u"La licence GPL-3.0-or-later vous permet d’utiliser l’application, d’en étudier et d’en modifier "
                u"le code source et de la redistribuer, modifiée ou non, sous la même licence. Les bibliothèques "
                u"libres sur lesquelles elle s’appuie restent la propriété de leurs auteurs ; elles sont utilisées "
                u"selon leurs licences, reproduites ci-dessous. Vos photos et les métadonnées que vous y écrivez "
                u"restent les vôtres."_s},
            {u"Conditions et données"_s,
                u"L’achat de crédits auprès du service est régi par les conditions générales de vente ; ce que "
                u"l’application garde sur votre ordinateur et ce qu’elle envoie sont décrits dans la politique de "
                u"confidentialité. Les deux s’ouvrent depuis le bas de la colonne de gauche."_s},
        };
    }
    // The same four sections as in French, in the same order. Two phrases depend on what surrounds
    // them. "Three kinds of servers" is followed by three bullets, so a fourth kind means changing
    // the number as well, here and in the French list. "Reproduced below" is true because
    // sections() appends the licence texts after this list; putting them first, or on another
    // page, would make the sentence wrong in both languages.
    return {
        {u"Publisher"_s,
            u"Pictavo for Linux is free software, published by its contributors under the GNU General Public "
            u"License, version 3 or any later version (GPL-3.0-or-later). It comes with no warranty, to the extent "
            u"permitted by law.\n"
            u"To write to us: “Need help?”, at the bottom of the application’s left column."_s},
        {u"Hosting"_s,
            u"The application runs entirely on your computer: it is hosted nowhere. It talks to three kinds of "
            u"servers only:\n"
            u"• the remote description service (by default production.service.pictavo.app), for analyses, "
            u"translations, the account and purchases; it is run by its own operator;\n"
            u"• the update feed (pictavo.app), read to learn whether a new version exists;\n"
            u"• the servers you set up yourself to send your photos to (SFTP, FTP, S3, WebDAV)."_s},
        {u"Intellectual property"_s,
            u"The GPL-3.0-or-later licence lets you use the application, study and change its source code, and "
            u"share it, changed or not, under the same licence. The open-source libraries it relies on remain the "
            u"property of their authors and are used under their licences, reproduced below. Your photos and the "
            u"metadata you write into them remain yours."_s},
        {u"Terms and data"_s,
            u"Buying credits from the service is governed by the terms of sale; what the application keeps on your "
            u"computer and what it sends are described in the privacy policy. Both open from the bottom of the "
            u"left column."_s},
    };
}

// The terms of sale, in ten sections. The numbers are typed into the titles and nothing computes
// them: a section inserted after the third means renumbering 4 to 10, seven titles in each
// language. No text refers to a section by its number, so the titles are all there is to renumber.
// Where one page points to another, it does so by name: section 9 sends the reader to the privacy
// policy, and the legal notices send the buyer here.
QList<Section> cgv(bool fr)
{
    // The note from noteDesLangues tells readers that the French version prevails. This list is
    // therefore the reference for the meaning, and the English one below has to say the same
    // thing, section by section; a condition added to one list alone would leave the two versions
    // in disagreement.
    if (fr) {
        // Several sentences describe how the program and the service behave, so they have to
        // change along with it: the cost displayed before an analysis starts, the order placed
        // from the settings, the payment page opened in the browser, the credits reserved at
        // launch. By the wording of section 6, an analysis of ten photos of which eight are
        // processed counts the credits of those eight and gives back those of the other two. The
        // withdrawal period is spelled out as a word, so a search for its digits does not find it.
        return {
            {u"1. Objet"_s,
                u"Ces conditions régissent la vente des crédits qui paient les analyses et les traductions faites "
                u"par le service en ligne de Pictavo."_s},
            {u"2. Le service"_s,
                u"Le service propose pour chaque photo un titre, une légende, des mots-clés, une catégorie et un "
                u"lieu, dans la langue choisie, et traduit les métadonnées existantes. Ces propositions sont "
                u"produites automatiquement : vous les relisez avant de les écrire dans vos fichiers."_s},
            {u"3. Compte"_s,
                u"Les analyses et les traductions demandent un compte, ouvert avec une adresse électronique "
                u"confirmée par un code, ou par une connexion Apple ou Google. Vous répondez de l’usage de vos "
                u"sessions ; les réglages permettent de fermer celles de vos autres ordinateurs."_s},
            {u"4. Prix"_s,
                u"Les crédits sont vendus par packs, aux prix affichés en euros, toutes taxes comprises, dans les "
                u"réglages au moment de la commande. Le nombre de crédits qu’une analyse demande est affiché avant "
                u"son lancement."_s},
            {u"5. Commande et paiement"_s,
                u"La commande part des réglages de l’application ; le paiement se fait sur la page sécurisée du "
                u"prestataire de paiement, ouverte dans votre navigateur. Les crédits sont ajoutés au compte dès "
                u"que le paiement est confirmé."_s},
            {u"6. Utilisation des crédits"_s,
                u"Les crédits d’une analyse sont réservés à son lancement ; seuls ceux des photos traitées sont "
                u"décomptés, les autres sont rendus. Les crédits ne sont ni remboursables en espèces ni "
                u"transférables à un autre compte. Le solde affiché dans les réglages est celui que le service "
                u"tient pour votre compte ; l’application ne fixe elle-même aucune durée de validité."_s},
            {u"7. Droit de rétractation"_s,
                u"Vous disposez de quatorze jours après l’achat pour vous rétracter, pour les crédits que vous "
                u"n’avez pas utilisés. En utilisant des crédits, vous demandez l’exécution immédiate du service et "
                u"renoncez à ce droit pour ceux-ci. La demande se fait depuis « Besoin d’aide ? »."_s},
            {u"8. Responsabilité"_s,
                u"L’exploitant du service met en œuvre les moyens nécessaires à son fonctionnement, sans garantir "
                u"qu’il "
                u"soit ininterrompu. Les métadonnées proposées peuvent contenir des erreurs : vérifiez-les avant de "
                u"les publier. L’application modifie les fichiers que vous lui demandez d’écrire ; gardez une "
                u"sauvegarde de vos photos."_s},
            {u"9. Données personnelles"_s,
                u"Les données que le service reçoit et garde sont décrites dans la politique de confidentialité."_s},
            {u"10. Litiges"_s,
                u"Ces conditions relèvent du droit français. En cas de litige, vous pouvez recourir gratuitement au "
                u"médiateur de la consommation dont relève l’exploitant du service, après lui avoir écrit depuis "
                u"« Besoin d’aide ? ». À défaut d’accord amiable, les "
                u"tribunaux compétents sont ceux que désigne la loi."_s},
        };
    }
    // Reached for every language but French. The ten titles carry the same numbers as the French
    // ones, so a reader can compare the versions section by section. Names of interface items are
    // put between curly quotes, which need no escape; a straight double quote would end the
    // literal unless preceded by a backslash. These names are plain text here: renaming the help
    // entry in the interface does not rename it in the terms, in either language.
    return {
        {u"1. Purpose"_s,
            u"These terms govern the sale of the credits that pay for the analyses and translations made by "
            u"Pictavo’s online service."_s},
        {u"2. The service"_s,
            u"For each photo the service proposes a title, a caption, keywords, a category and a place, in the "
            u"chosen language, and it translates existing metadata. These proposals are produced automatically: "
            u"you review them before writing them into your files."_s},
        {u"3. Account"_s,
            u"Analyses and translations need an account, opened with an email address confirmed by a code, or "
            u"with an Apple or Google sign-in. You are responsible for the use of your sessions; the settings let "
            u"you close those of your other computers."_s},
        {u"4. Prices"_s,
            u"Credits are sold in packs, at the prices shown in euros, all taxes included, in the settings at the "
            u"time of the order. The number of credits an analysis needs is shown before it starts."_s},
        {u"5. Ordering and payment"_s,
            u"Orders are placed from the application’s settings; payment is made on the payment provider’s secure "
            u"page, opened in your browser. The credits are added to the account as soon as the payment is "
            u"confirmed."_s},
        {u"6. Using credits"_s,
            u"The credits of an analysis are reserved when it starts; only those of the photos processed are "
            u"counted, the others are given back. Credits are neither refundable in cash nor transferable to "
            u"another account. The balance shown in the settings is the one the service keeps for your account; "
            u"the application itself sets no period of validity."_s},
        {u"7. Right of withdrawal"_s,
            u"You have fourteen days after the purchase to withdraw, for the credits you have not used. By using "
            u"credits you ask for the service to be performed at once and waive this right for them. Requests go "
            u"through “Need help?”."_s},
        {u"8. Liability"_s,
            u"The service’s operator takes the steps needed for it to work, without guaranteeing that it is never "
            u"interrupted. The proposed metadata may contain errors: check them before publishing them. The "
            u"application changes the files you ask it to write; keep a backup of your photos."_s},
        {u"9. Personal data"_s, u"The data the service receives and keeps are described in the privacy policy."_s},
        {u"10. Disputes"_s,
            u"These terms are governed by French law. In a dispute you may turn, free of charge, to the consumer "
            u"mediator the service’s operator comes under, after writing to it from “Need help?”. Failing an "
            u"amicable settlement, the courts "
            u"designated by law have jurisdiction."_s},
    };
}

// The privacy policy, in nine sections. It is the page most tied to the rest of the program, since
// it lists where data are kept, what each kind of request sends and what the service keeps. None
// of it is computed: a new stored file, a new field sent with an analysis or a new kind of server
// has to be written here by hand, in both lists, and the version dates in PagesLegales.cpp changed
// separately.
QList<Section> confidentialite(bool fr)
{
    // Only the list of the requested language is built, since this branch returns before the other
    // is reached. The characters stay in the program's constant data: a QString made with _s
    // refers to them without copying, so building a list at each call costs little even with texts
    // of this length.
    if (fr) {
        // The lists inside a text are plain characters: each item begins with "• " and all but a
        // final one end with a line break. Where a paragraph follows the items, as in the second
        // and third sections, the last item needs its line break too, or the paragraph would
        // continue the bullet. The fourth section ends on its last item and so has none. The paths
        // are fixed text giving the default folders: with XDG_DATA_HOME set to /data, the page
        // still displays ~/.local/share, and the sentence about the XDG variables covers the
        // difference.
        return {
            {u"Responsable du traitement"_s,
                u"Pictavo pour Linux est un logiciel libre qui s’exécute sur votre ordinateur : ce qu’il y garde "
                u"reste sous votre seul contrôle. Ce qu’il envoie au service de description à distance est traité "
                u"par l’exploitant de ce service, responsable de ce traitement ; ce qu’il envoie à vos propres "
                u"serveurs l’est par vous, ou par l’hébergeur que vous avez choisi. Pour toute question : « Besoin "
                u"d’aide ? », en bas de la colonne de gauche."_s},
            {u"Vos photos restent sur votre ordinateur"_s,
                u"L’application garde sur votre ordinateur, dans votre dossier personnel :\n"
                u"• la bibliothèque (la liste de vos photos, leurs métadonnées, vos tags et vos imports), dans "
                u"~/.local/share/Pictavo/default.store ;\n"
                u"• les vignettes, dans le dossier « Vignettes Pictavo » à côté de la bibliothèque ;\n"
                u"• vos réglages et la liste de vos serveurs, sans leurs mots de passe, dans "
                u"~/.config/Pictavo/preferences.json ;\n"
                u"• dans le trousseau de clés du bureau : le jeton de session de votre compte (service "
                u"« com.pictavo.metadata ») et les mots de passe, clés et phrases secrètes de vos serveurs (service "
                u"« com.pictavo.metadata.serveurs ») ;\n"
                u"• des fichiers de travail dans ~/.cache/Pictavo.\n"
                u"Les dossiers suivent vos variables XDG quand elles sont définies. Vos fichiers photo restent où "
                u"vous les avez mis ; l’application n’y écrit les métadonnées que lorsque vous le demandez. Le lieu "
                u"d’une photo est retrouvé à partir de ses coordonnées sur votre ordinateur, sans rien envoyer. Les "
                u"envois vers vos serveurs (SFTP, FTP, S3, WebDAV) vont directement de votre ordinateur à ces "
                u"serveurs : les fichiers des photos que vous envoyez, avec l’identifiant et le secret que vous avez "
                u"réglés ; en FTP sans chiffrement TLS, ils circulent en clair."_s},
            {u"Ce qui part pour une analyse"_s,
                u"Pour chaque photo analysée, l’application envoie au service, sur une connexion chiffrée, une "
                u"copie de l’image réduite et recalculée en JPEG, sans les métadonnées du fichier ni son nom, avec "
                u"ce qui guide la rédaction :\n"
                u"• la langue, la longueur de légende et le nombre de mots-clés voulus, vos consignes et vos "
                u"catégories ;\n"
                u"• la date de prise de vue, le lieu connu (ville, région, pays), votre note sur la photo et son "
                u"orientation ;\n"
                u"• la catégorie imposée et les mots-clés à garder, sauf si vous demandez de tout remplacer.\n"
                u"Une traduction n’envoie que le titre, la légende et les mots-clés à traduire, avec les deux "
                u"langues. La connexion au compte envoie votre adresse électronique, le code reçu et le nom de votre "
                u"ordinateur ; « Besoin d’aide ? » envoie votre message, sa pièce jointe et les versions de "
                u"l’application et du système. Sans compte, l’application ne demande au service que son offre "
                u"(les packs et les crédits offerts), sans rien envoyer de vous."_s},
            {u"Ce que nous conservons"_s,
                u"L’application ne garde rien ailleurs que sur votre ordinateur. Pour tenir votre compte, le service "
                u"garde :\n"
                u"• votre adresse électronique, votre solde de crédits et l’historique de vos achats ;\n"
                u"• vos sessions ouvertes, avec le nom de chaque ordinateur ;\n"
                u"• les réglages d’analyse et les valeurs par défaut que l’application synchronise entre vos "
                u"ordinateurs ;\n"
                u"• les messages envoyés depuis « Besoin d’aide ? », avec leur pièce jointe."_s},
            {u"Prestataires"_s,
                u"L’application elle-même ne fait appel à aucun prestataire : elle ne contient ni publicité, ni "
                u"mesure d’audience, ni envoi automatique de rapports. Le paiement des crédits se fait sur la page "
                u"du prestataire de paiement du service, ouverte dans votre navigateur. Si vous vous connectez avec "
                u"Apple ou Google, ceux-ci transmettent votre adresse électronique au service."_s},
            {u"Finalités et bases légales"_s,
                u"Sur votre ordinateur, vos données ne servent qu’aux fonctions que vous utilisez. Le service traite "
                u"ce qu’il reçoit pour faire les analyses et les traductions et tenir votre compte (exécution du "
                u"contrat), pour facturer (obligation légale) et pour répondre à vos messages (intérêt légitime). "
                u"Vos données ne servent à aucune publicité et ne sont pas vendues."_s},
            {u"Durées de conservation"_s,
                u"Sur votre ordinateur, vos données restent tant que vous ne les effacez pas : la section "
                u"« Désinstallation » des réglages met la bibliothèque, les vignettes, les réglages et les fichiers "
                u"de travail à la Corbeille ; les entrées du trousseau se retirent depuis le gestionnaire du "
                u"trousseau de clés de votre bureau. Le service garde votre compte et ses réglages tant qu’il est "
                u"ouvert."_s},
            {u"Cookies et mesure d’audience"_s,
                u"L’application ne contient ni cookie publicitaire ni outil de mesure d’audience. La fenêtre de "
                u"connexion Apple n’utilise que les cookies nécessaires à la connexion."_s},
            {u"Vos droits"_s,
                u"Ce que l’application garde sur votre ordinateur est à vous : vous pouvez le lire, le modifier ou "
                u"l’effacer vous-même. Pour les données du service, vous pouvez y accéder, les faire rectifier ou "
                u"effacer, en demander une copie ou vous opposer à leur traitement en écrivant depuis « Besoin "
                u"d’aide ? ». Vous pouvez aussi adresser une réclamation à la CNIL (www.cnil.fr)."_s},
        };
    }
    // The same nine sections as in French, in the same order, with the same number of bullets:
    // five for what is kept on the computer, three for what goes with an analysis, four for what
    // the service keeps. File paths, keyring service names and the thumbnail folder's name are
    // identical in both lists, because they name things on the reader's computer; translating the
    // folder's name would point to a folder that does not exist. Names of interface items, such as
    // the uninstall section of the settings, are given in English instead.
    return {
        {u"Data controller"_s,
            u"Pictavo for Linux is free software that runs on your computer: what it keeps there stays under your "
            u"control alone. What it sends to the remote description service is processed by that service’s "
            u"operator, the controller of that processing; what it sends to your own servers is processed by you, "
            u"or by the host you chose. For any question: “Need help?”, at the bottom of the left column."_s},
        {u"Your photos stay on your computer"_s,
            u"The application keeps on your computer, in your home folder:\n"
            u"• the library (the list of your photos, their metadata, your tags and your imports), in "
            u"~/.local/share/Pictavo/default.store;\n"
            u"• the thumbnails, in the folder “Vignettes Pictavo” next to the library;\n"
            u"• your settings and the list of your servers, without their passwords, in "
            u"~/.config/Pictavo/preferences.json;\n"
            u"• in the desktop’s keyring: your account’s session token (service “com.pictavo.metadata”) and your "
            u"servers’ passwords, keys and passphrases (service “com.pictavo.metadata.serveurs”);\n"
            u"• working files in ~/.cache/Pictavo.\n"
            u"The folders follow your XDG variables when they are set. Your photo files stay where you put them; "
            u"the application writes metadata into them only when you ask it to. The place of a photo is found "
            u"from its coordinates on your computer, without sending anything. Sending to your servers (SFTP, FTP, "
            u"S3, WebDAV) goes straight from your computer to those servers: the files of the photos you send, "
            u"with the user name and secret you set up; over FTP without TLS encryption they travel in clear."_s},
        {u"What is sent for an analysis"_s,
            u"For each photo analysed, the application sends the service, over an encrypted connection, a copy of "
            u"the picture reduced and encoded again as JPEG, without the file’s metadata or its name, with what "
            u"guides the writing:\n"
            u"• the language, the caption length and number of keywords wanted, your instructions and your "
            u"categories;\n"
            u"• the date taken, the known place (city, region, country), your note on the photo and its "
            u"orientation;\n"
            u"• the imposed category and the keywords to keep, unless you ask for everything to be replaced.\n"
            u"A translation sends only the title, caption and keywords to translate, with both languages. Signing "
            u"in sends your email address, the code received and your computer’s name; “Need help?” sends your "
            u"message, its attachment and the versions of the application and of the system. Without an account, "
            u"the application asks the service only for its offer (the packs and the credits offered), sending "
            u"nothing about you."_s},
        {u"What we keep"_s,
            u"The application keeps nothing anywhere but on your computer. To keep your account, the service "
            u"keeps:\n"
            u"• your email address, your credit balance and the history of your purchases;\n"
            u"• your open sessions, with the name of each computer;\n"
            u"• the analysis settings and default values the application synchronises between your computers;\n"
            u"• the messages sent from “Need help?”, with their attachment."_s},
        {u"Service providers"_s,
            u"The application itself uses no service provider: it holds no advertising, no analytics and no "
            u"automatic sending of reports. Credits are paid on the page of the service’s payment provider, opened "
            u"in your browser. If you sign in with Apple or Google, they pass your email address on to the "
            u"service."_s},
        {u"Purposes and legal bases"_s,
            u"On your computer, your data serve only the functions you use. The service processes what it receives "
            u"to make the analyses and translations and keep your account (performance of the contract), to "
            u"invoice (legal obligation) and to answer your messages (legitimate interest). Your data are used for "
            u"no advertising and are not sold."_s},
        {u"Retention"_s,
            u"On your computer, your data stay until you delete them: the settings’ “Uninstall” section moves the "
            u"library, the thumbnails, the settings and the working files to the Trash; the keyring entries are "
            u"removed from your desktop’s keyring manager. The service keeps your account and its settings as long "
            u"as it is open."_s},
        {u"Cookies and analytics"_s,
            u"The application holds no advertising cookie and no analytics tool. The Apple sign-in window uses only "
            u"the cookies the sign-in needs."_s},
        {u"Your rights"_s,
            u"What the application keeps on your computer is yours: you can read, change or delete it yourself. For "
            u"the service’s data, you may access them, have them corrected or erased, ask for a copy or object to "
            u"their processing by writing from “Need help?”. You may also lodge a complaint with the CNIL "
            u"(www.cnil.fr)."_s},
    };
}

} // namespace

// The one function here that other files can call, since the three above are local to this file.
// It does no language detection of its own: the caller decides, which lets either version be asked
// for whatever the interface language. The list is returned by value, so sections() can append the
// open-source notices to it without altering what the next call returns.
QList<PagesLegales::Section> PagesLegales::sectionsFixes(PageLegale page, bool enFrancais)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a page is added. The switches for the raw value, the title and the long label in
    // PagesLegales.cpp need the new page too, as does the list in toutes().
    switch (page) {
    // The qualified name is the enumerator, the bare one the function above. This result is only
    // the beginning of the page as displayed: four sections here, to which sections() adds one for
    // the library list and one per licence text. With three licence texts the page has 4 + 1 + 3 =
    // 8 sections.
    case PageLegale::mentions: return mentions(enFrancais);
    // Complete as returned: sections() adds nothing to this page, so its ten numbered sections are
    // the whole of it.
    case PageLegale::cgv: return cgv(enFrancais);
    // Also complete as returned, with nine sections that carry no number, so one can be inserted
    // without touching the other titles.
    case PageLegale::confidentialite: return confidentialite(enFrancais);
    }
    // Reached only by a value outside the three cases. The empty list passes through sections()
    // unchanged, because the open-source notices are added for the legal notices alone; the caller
    // gets a page without sections rather than an error.
    return {};
}
