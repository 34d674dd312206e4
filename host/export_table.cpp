#include "host/export_table.h"

namespace zov::host {

namespace {

// An argument list written compactly: "i:name f:name d:name t:name o:name", where o is
// an integer the export sets.
std::vector<ExportArgument> parseArguments(std::string_view signature) {
    std::vector<ExportArgument> out;
    std::size_t pos = 0;
    while (pos < signature.size()) {
        const auto end = signature.find(' ', pos);
        const std::string_view item = signature.substr(
            pos, end == std::string_view::npos ? signature.size() - pos : end - pos);
        pos = end == std::string_view::npos ? signature.size() : end + 1;
        if (item.size() < 3 || item[1] != ':')
            continue;
        ExportArgument a{ArgumentKind::Int32, std::string(item.substr(2))};
        switch (item[0]) {
        case 'f':
            a.kind = ArgumentKind::Float32;
            break;
        case 'd':
            a.kind = ArgumentKind::Float64;
            break;
        case 't':
            a.kind = ArgumentKind::Text;
            break;
        case 'o':
            a.output = true;
            break;
        default:
            break;
        }
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<ExportEntry> buildTable() {
    struct Row {
        const char* name;
        const char* library;
        const char* arguments;
    };
    static const Row rows[] = {
        // zovprog: survey computations.
        {"HORUD", "zovprog",
         "i:ubrugt i:satsliste i:gentagelser_fast i:dobbeltsigter t:projektmappe "
         "t:observationer_ind t:observationer_ud t:resultatliste"},
        {"NIVRED", "zovprog",
         "i:ubrugt i:min_punktnummerlængde t:højdesystem t:projektmappe t:rådata_ind "
         "t:observationer_ud t:resultatliste"},
        {"PLANTRANS", "zovprog",
         "i:punktkataloger i:fikspunktkataloger i:fikspunkttilstand i:skala_fast "
         "t:projektmappe t:styrefil"},
        {"POLDET", "zovprog",
         "i:fikspunktkataloger i:tilføj i:listetilstand i:instrumenthøjde i:ubrugt "
         "i:fri_station t:projektmappe t:styrefil t:resultatliste t:nypunktkatalog "
         "t:observationer t:filter_fikspunkter t:filter_observationer t:stationsvalg "
         "t:lokale_stationsværdier"},
        {"POLYALM", "zovprog",
         "i:fikspunktkataloger t:projektmappe t:styrefil t:observationer "
         "t:punktkatalog t:resultatliste"},
        {"POLYTRANS", "zovprog",
         "i:fikspunktkataloger t:projektmappe t:styrefil t:observationer "
         "t:punktkatalog t:resultatliste"},
        {"SUB9B", "zovprog",
         "i:ubrugt i:fikspunktkataloger t:styrefil t:navneliste t:punktkatalog "
         "t:ubrugt t:resultatliste t:observationer_ud t:projektmappe"},
        {"SUB9C", "zovprog",
         "i:ubrugt i:kataloger t:styrefil t:navneliste t:punktkatalog t:kodetabel "
         "t:resultatliste t:projektmappe"},
        {"SUB9D", "zovprog",
         "i:ubrugt i:kataloger t:styrefil t:navneliste t:punktkatalog t:kodetabel "
         "t:resultatliste t:projektmappe"},
        // zovnet: network adjustment.
        {"netImp", "zovnet", "o:til_stede"},
        {"netud", "zovnet",
         "i:tilstand i:fikspunktkataloger i:foreløbige_kataloger i:observationskataloger "
         "i:åbningstilstand_nypunkter i:åbningstilstand_liste i:ikke_overbestemte "
         "t:projektmappe t:styrefil t:resultatliste t:nypunktkatalog t:filter_fikspunkter "
         "t:filter_foreløbige t:filter_observationer"},
        {"FIXUD", "zovnet",
         "i:observationskataloger i:punktkataloger t:projektmappe t:styrefil "
         "t:fikspunktkatalog"},
        {"OBSUD", "zovnet",
         "i:observationskataloger i:punktkataloger t:projektmappe t:styrefil "
         "t:observationskatalog"},
        // zovconv: instrument and exchange-format converters.
        {"ZEISS2ZOV", "zovconv",
         "i:åbningstilstand i:hoved i:indhold t:rådatafil t:observationskatalog "
         "t:projektmappe"},
        {"ZOV2ZEISS", "zovconv", "t:projektmappe t:punktkatalog t:zeissfil"},
        {"LEICA2ZOV", "zovconv",
         "i:åbningstilstand t:rådatafil t:observationskatalog t:etiketfil "
         "t:projektmappe"},
        {"ZOV2LEICA", "zovconv", "i:ordlængde t:projektmappe t:punktkatalog t:gsifil"},
        {"SOKKIA2ZOV", "zovconv",
         "i:åbningstilstand t:rådatafil t:observationskatalog t:projektmappe i:valg"},
        {"ZOV2SOKKIA", "zovconv", "i:valg t:projektmappe t:punktkatalog t:sdrfil"},
        {"SUB3SKIA", "zovconv", "t:skifil t:punktkatalog t:projektmappe"},
        {"SUB3SKIB", "zovconv", "t:skifil t:katalog t:projektmappe"},
        {"SUB3SKIC", "zovconv",
         "t:ellipsoide t:projektion t:koordinatform t:skifil t:punktkatalog "
         "t:projektmappe"},
        {"GEO2ZOV", "zovconv",
         "i:åbningstilstand t:rådatafil t:observationskatalog t:etiketfil t:projektmappe"},
        {"ZOV2GEO", "zovconv", "t:projektmappe t:punktkatalog t:udfil"},
        {"ZOV2DSFL", "zovconv",
         "i:ubrugt i:filter i:højder i:dsfl_poster f:lukning i:punktnummertekster "
         "f:celler i:højdetekster i:tekststørrelser i:målestok t:origo_2 t:origo_1 "
         "t:h1_tekst t:h3_tekst t:h2_tekst t:projektmappe t:dsflfil t:punktkatalog "
         "t:kodetabel t:svarfil t:resultatliste t:filterkatalog"},
        {"DSFL2ZOV", "zovconv",
         "i:listetilstand f:retningspunkter f:bærefelter f:attributdatabase "
         "i:nummerforskydning o:attributantal i:ny_tabel i:tekststørrelse_fra_fil "
         "i:målestok t:projektmappe t:dsflfil t:kodetabel t:punktkatalog "
         "t:resultatliste t:attributdatabase t:punktnummerpræfiks"},
        {"FRI2ZOV", "zovconv",
         "i:filantal i:layout t:projektmappe t:layouttekst t:styrefil t:punktkatalog"},
        // zovmst: MicroStation design files.
        {"ZOV2MST", "zovmst",
         "i:ubrugt i:filter t:projektmappe t:punktkatalog t:designfil t:kodetabel "
         "t:resultatliste t:cellebibliotek t:seedfil t:forskydning_1 t:forskydning_2 "
         "t:filterkatalog"},
        {"MST2ZOV", "zovmst",
         "i:første_punktnummer i:kodetabeltilstand t:punktnummerpræfiks t:projektmappe "
         "t:designfil t:punktkatalog t:kodetabel t:resultatliste t:forskydning_1 "
         "t:forskydning_2 t:celler"},
        // zovdxf: DXF.
        {"zov2dxf", "zovdxf",
         "i:skala i:drejning i:filter i:hoved t:punktkatalog t:dxffil t:kodetabel "
         "t:projektmappe t:filterkatalog t:niveautabel t:hovedskabelon"},
        {"dxf2zov", "zovdxf", "i:divisor i:drejning i:valg t:dxffil t:punktkatalog t:projektmappe"},
        // zovhelp: catalogue utilities.
        {"SORT", "zovhelp", "i:ubrugt i:sorteringsnøgle t:projektmappe t:inkatalog t:udkatalog"},
        {"SAMMENLAEG", "zovhelp",
         "i:listetilstand i:regel t:projektmappe t:katalog_a t:katalog_b "
         "t:samlet_katalog t:resultatliste"},
        {"DIFF", "zovhelp",
         "i:listetilstand i:højder i:parring i:fikspunktkataloger t:søgeafstand "
         "t:projektmappe t:punktkatalog t:styrefil t:differenskatalog t:resultatliste"},
        {"NYKODE", "zovhelp",
         "t:projektmappe t:katalog t:ny_kodetabel t:given_kodetabel t:resultatliste"},
        {"PRINTPKT", "zovhelp",
         "i:ubrugt i:kataloger t:projektmappe t:layoutfil t:navnefil t:resultatliste "
         "t:kodetabel"},
        {"PRINTOBS", "zovhelp", "i:ubrugt t:projektmappe t:observationskatalog t:resultatliste"},
        {"UDTRAEK", "zovhelp", "i:kataloger t:projektmappe t:navnefil t:kriteriefil t:udkatalog"},
        // zovkuz: plots written as catalogues.
        {"zovnetplot", "zovkuz",
         "i:fikspunktkataloger i:nypunktkataloger i:observationskataloger "
         "t:ellipseskala t:tværstregsfaktor t:projektmappe t:styrefil t:udkatalog"},
        {"zovdifplot", "zovkuz",
         "i:referencekataloger t:planpile t:koder_fra_reference t:højdesøjler "
         "t:differenser_givet t:planskala t:højdeskala t:projektmappe "
         "t:punktkatalog t:styrefil t:udkatalog"},
        // zovtest: the frame's own end-to-end check (not installed for users' work).
        {"ZTEST", "zovtest", "i:tilstand t:projektmappe t:inkatalog t:udkatalog t:besked"},
    };
    std::vector<ExportEntry> table;
    for (const Row& row : rows)
        table.push_back({row.name, row.library, parseArguments(row.arguments)});
    return table;
}

} // namespace

const std::vector<ExportEntry>& exportTable() {
    static const std::vector<ExportEntry> table = buildTable();
    return table;
}

const ExportEntry* findExport(std::string_view name) {
    for (const ExportEntry& entry : exportTable())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::string describeArgument(const ExportArgument& argument) {
    const char* kind = "tal";
    switch (argument.kind) {
    case ArgumentKind::Int32:
        kind = argument.output ? "heltal ud" : "heltal";
        break;
    case ArgumentKind::Float32:
        kind = "reel4";
        break;
    case ArgumentKind::Float64:
        kind = "reel8";
        break;
    case ArgumentKind::Text:
        kind = "tekst";
        break;
    }
    return argument.name + " (" + kind + ")";
}

} // namespace zov::host
