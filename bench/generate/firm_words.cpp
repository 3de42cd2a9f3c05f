/*
 * Holds the fixed word lists the generator draws its names, addresses, businesses, jobs, stock
 * items and notes from. Each list is an array in an anonymous namespace, published at the end
 * through a List or a std::span in kestrin::bench::words, so other files see only those views.
 * Arrays of plain strings become List values, and the arrays of structs become spans of Suburb,
 * JobType, Item, Insurer and Supplier. Some lists repeat an entry so that a draw treating entries
 * alike returns it more often. The job types and the materials share one set of one-letter
 * categories.
 */
#include "firm_words.h"

namespace kestrin::bench::words {

namespace {

// Names are stored as the windows would store them: capitalised word by word.
const char* const maleNames[] = {
    "Johan",  "Pieter",   "Sipho",    "Thabo",  "Bongani", "Tshepo", "Kagiso", "Riaan",
    "Marius", "Michael",  "David",    "Rajesh", "Sanjay",  "Mandla", "Themba", "Lungile",
    "Andile", "Gert",     "Hendrik",  "Willem", "Jacques", "Ruan",   "Neo",    "Lebogang",
    "Vusi",   "Musa",     "Sibusiso", "Kevin",  "Brendan", "Craig",  "Ashwin", "Yusuf",
    "Ahmed",  "Francois", "Stefan",   "Tumelo",
};

// Has the same form as the male list; neither list repeats a name.
const char* const femaleNames[] = {
    "Annelie",  "Nomvula", "Lerato",    "Zanele",   "Priya",   "Sarah",   "Lindiwe",
    "Thandi",   "Elna",    "Charmaine", "Marelize", "Refilwe", "Palesa",  "Naledi",
    "Busisiwe", "Karabo",  "Nicole",    "Michelle", "Fatima",  "Ayesha",  "Sunette",
    "Ilse",     "Karin",   "Nokuthula", "Precious", "Zodwa",   "Jessica", "Lauren",
    "Anisha",   "Kavitha", "Rochelle",  "Mpho",     "Dineo",   "Tanya",
};

// Several surnames contain spaces, so splitting a full name on spaces cannot recover the surname
// on its own.
const char* const surnameWords[] = {
    "Van Der Merwe", "Botha",       "Nkosi",        "Dlamini", "Naidoo",   "Pillay",  "Smith",
    "Mokoena",       "Khumalo",     "Pretorius",    "Ndlovu",  "Govender", "Jacobs",  "Coetzee",
    "Du Plessis",    "Molefe",      "Mahlangu",     "Venter",  "Williams", "Steyn",   "Zulu",
    "Mthembu",       "Sithole",     "Fourie",       "Nel",     "Kruger",   "Van Wyk", "Le Roux",
    "Mabaso",        "Radebe",      "Maseko",       "Moodley", "Reddy",    "Chetty",  "Ngcobo",
    "Shabalala",     "Joubert",     "Swanepoel",    "Erasmus", "Marais",   "Olivier", "Baloyi",
    "Mkhize",        "Cele",        "Hlongwane",    "Brown",   "Taylor",   "Adams",   "Petersen",
    "Hendricks",     "Van Niekerk", "Ferreira",     "Visser",  "Meyer",    "Pienaar", "Mofokeng",
    "Tau",           "Sibiya",      "Padayachee",   "Singh",   "Essop",    "Patel",   "Khan",
    "Muller",        "Schoeman",    "Bezuidenhout",
};

// Street names carry no kind word, which streetKindWords supplies; some names here contain spaces
// themselves.
const char* const streets[] = {
    "Jacaranda",        "Protea",       "Oak",          "Jan Smuts",   "Main",
    "Church",           "Beyers Naude", "Rivonia",      "Witkoppen",   "Acacia",
    "Marula",           "Bosbok",       "Kiepersol",    "Republic",    "Malibongwe",
    "Kingfisher",       "Sandpiper",    "Hornbill",     "Louis Botha", "Pretoria",
    "Atterbury",        "Lynnwood",     "Duncan",       "Fehrsen",     "Garsfontein",
    "Hendrik Verwoerd", "Olievenhout",  "Wilge",        "Karee",       "Bluegum",
    "Willow",           "Cedar",        "Vaal",         "Limpopo",     "Orange",
    "Tugela",           "Drakensberg",  "Magaliesberg", "Waterberg",   "Mooi",
    "Sunbird",          "Impala",       "Kudu",         "Eland",       "Springbok",
};

// Eight kinds with no repeats, so each is equally likely under a draw that treats entries alike.
const char* const streetKindWords[] = {
    "Street", "Avenue", "Road", "Crescent", "Drive", "Lane", "Close", "Way",
};

// Some complex names reuse words from the street list.
const char* const complexes[] = {
    "Sandpiper Village", "Acacia Gardens", "Willow Brook",   "Protea Court",   "Eagle Ridge",
    "Silver Oaks",       "Jacaranda Mews", "Fairway Estate", "Waterfall View", "Kingsley Manor",
};

// The first half of a made-up business name, with companyKindWords giving the second; both lists
// include multi-word entries.
const char* const companyWordList[] = {
    "Highveld",    "Sunnyside",   "Jacaranda",  "Blue Crane", "Acacia",      "Summit",   "Lakeview",
    "Golden Oak",  "Northgate",   "Riverside",  "Parkview",   "Hillcrest",   "Magalies", "Savanna",
    "Silverstone", "Meadowbrook", "Kingfisher", "Baobab",     "Cornerstone", "Sable",
};

const char* const companyKindWords[] = {
    "Properties",
    "Body Corporate",
    "Guest House",
    "Dental Practice",
    "Primary School",
    "Motors",
    "Lodge",
    "Retirement Village",
    "Veterinary Clinic",
    "Spar",
    "Bakery",
    "Estate Agents",
    "Church",
    "Property Management",
    "Holdings",
    "Restaurant",
    "Gym",
};

// Domains only, without the part before the @ sign.
const char* const domains[] = {
    "gmail.com",   "webmail.co.za", "mweb.co.za",  "telkomsa.net",
    "outlook.com", "yahoo.com",     "iafrica.com", "vodamail.co.za",
};

// Kept as text so that the leading zero survives, which an integer would drop.
const char* const cellCodes[] = {
    "060", "061", "062", "063", "064", "066", "071", "072", "073",
    "074", "076", "078", "079", "081", "082", "083", "084",
};

// Each suburb carries its name, its city, a postal code and a second three-digit code shared by
// every suburb of the same city. Both codes are strings because several begin with 0. One postal
// code can serve more than one suburb, as 2193 does here.
const Suburb suburbList[] = {
    {"Parkhurst", "Johannesburg", "2193", "011"},
    {"Melville", "Johannesburg", "2092", "011"},
    {"Northcliff", "Johannesburg", "2195", "011"},
    {"Greenside", "Johannesburg", "2193", "011"},
    {"Linden", "Johannesburg", "2195", "011"},
    {"Emmarentia", "Johannesburg", "2195", "011"},
    {"Rosebank", "Johannesburg", "2196", "011"},
    {"Killarney", "Johannesburg", "2193", "011"},
    {"Observatory", "Johannesburg", "2198", "011"},
    {"Kensington", "Johannesburg", "2094", "011"},
    {"Ferndale", "Randburg", "2194", "011"},
    {"Blairgowrie", "Randburg", "2194", "011"},
    {"Bryanston", "Randburg", "2191", "011"},
    {"Fontainebleau", "Randburg", "2032", "011"},
    {"Robindale", "Randburg", "2194", "011"},
    {"Morningside", "Sandton", "2057", "011"},
    {"Rivonia", "Sandton", "2128", "011"},
    {"Sunninghill", "Sandton", "2157", "011"},
    {"Fourways", "Sandton", "2055", "011"},
    {"Lonehill", "Sandton", "2062", "011"},
    {"Paulshof", "Sandton", "2056", "011"},
    {"Weltevredenpark", "Roodepoort", "1709", "011"},
    {"Florida", "Roodepoort", "1709", "011"},
    {"Constantia Kloof", "Roodepoort", "1709", "011"},
    {"Little Falls", "Roodepoort", "1724", "011"},
    {"Honeydew", "Roodepoort", "2170", "011"},
    {"Lynnwood", "Pretoria", "0081", "012"},
    {"Menlo Park", "Pretoria", "0081", "012"},
    {"Waterkloof", "Pretoria", "0181", "012"},
    {"Brooklyn", "Pretoria", "0181", "012"},
    {"Garsfontein", "Pretoria", "0081", "012"},
    {"Faerie Glen", "Pretoria", "0081", "012"},
    {"Moreleta Park", "Pretoria", "0044", "012"},
    {"Eldoraigne", "Centurion", "0157", "012"},
    {"Rooihuiskraal", "Centurion", "0154", "012"},
    {"Highveld", "Centurion", "0157", "012"},
    {"Lyttelton", "Centurion", "0157", "012"},
    {"Irene", "Centurion", "0157", "012"},
    {"Halfway House", "Midrand", "1685", "011"},
    {"Noordwyk", "Midrand", "1687", "011"},
    {"Carlswald", "Midrand", "1684", "011"},
    {"Vorna Valley", "Midrand", "1686", "011"},
};

// The seven cities named in suburbList's second field, each given once; every one of them has at
// least one suburb.
const char* const cityList[] = {
    "Johannesburg", "Randburg", "Sandton", "Roodepoort", "Pretoria", "Centurion", "Midrand",
};

// Lists Insurance alongside the ways a client pays directly.
const char* const paymentTypeList[] = {
    "Cash", "Cheque", "EFT", "Credit Card", "Debit Card", "Account", "Insurance",
};

const char* const advertTypeList[] = {
    "Yellow Pages", "Google",  "Facebook",      "Referral",        "Vehicle Signage",
    "Flyer",        "Website", "Repeat Client", "Insurance Panel", "Community Newspaper",
};

// Four employee types, with no repeats.
const char* const employeeTypeList[] = {"Plumber", "Assistant", "Apprentice", "Office"};

// Each row gives a name, a string of category letters, a weight and a flag. The weights add up to
// 105, the total the JobWriter constructor collects in m_jobTypeWeight, so the first type at 14
// comes up about 13 percent of the time when jobs are drawn by weight. Every letter string uses
// only letters found in the items' category field, and each one ends in 's', the category of the
// sealing and jointing items. The flag is set on the first eight rows only.
const JobType jobTypeList[] = {
    {"Burst Geyser", "gvs", 14, true},
    {"Leaking Geyser", "gvs", 10, true},
    {"Geyser Element Replacement", "gs", 6, true},
    {"Thermostat Replacement", "gs", 5, true},
    {"No Hot Water", "gvs", 7, true},
    {"Geyser Installation", "gvps", 3, true},
    {"Solar Geyser Installation", "gvps", 1, true},
    {"Pressure Valve Replacement", "vs", 3, true},
    {"Leaking Tap", "ts", 10, false},
    {"Dripping Mixer", "ts", 4, false},
    {"Blocked Drain", "ds", 12, false},
    {"Sewer Line Blockage", "ds", 4, false},
    {"Burst Pipe", "ps", 8, false},
    {"Leak Detection", "ps", 3, false},
    {"Low Water Pressure", "pvs", 2, false},
    {"Leaking Toilet", "ws", 6, false},
    {"Toilet Cistern Repair", "ws", 4, false},
    {"Bathroom Renovation", "ptws", 1, false},
    {"Plumbing Compliance Certificate", "vs", 2, false},
};

// Short aliases so that each item row fits on one line.
constexpr auto Mat = ItemKind::Material;
constexpr auto Lab = ItemKind::Labour;
constexpr auto Cal = ItemKind::Callout;

// Each row holds a code, a description, a kind, a category letter and four numbers. Only Material
// rows have a category; labour and call-out rows put 0 there and in the last two numbers, and the
// JobWriter constructor leaves them out of its category and material lists. All codes differ,
// which matters because JobWriter::item finds rows by code through a map that keeps one row per
// code.
const Item itemList[] = {
    {"GE-2KW", "Geyser element 2kW", Mat, 'g', 165, 260, 5, 20},
    {"GE-3KW", "Geyser element 3kW", Mat, 'g', 185, 295, 5, 20},
    {"GE-4KW", "Geyser element 4kW", Mat, 'g', 240, 380, 2, 10},
    {"TH-18", "Thermostat 18 inch", Mat, 'g', 210, 330, 5, 20},
    {"TH-12", "Thermostat 12 inch", Mat, 'g', 195, 310, 3, 12},
    {"GY-100", "Geyser 100L 600kPa", Mat, 'g', 3950, 5400, 1, 3},
    {"GY-150", "Geyser 150L 600kPa", Mat, 'g', 4650, 6350, 1, 4},
    {"GY-200", "Geyser 200L 600kPa", Mat, 'g', 5900, 7990, 1, 2},
    {"DT-12", "Drip tray 1.2m", Mat, 'g', 220, 350, 2, 10},
    {"DT-15", "Drip tray 1.5m", Mat, 'g', 260, 410, 2, 8},
    {"GB-01", "Geyser blanket", Mat, 'g', 190, 320, 2, 8},
    {"SV-400", "Safety valve 400kPa", Mat, 'v', 235, 370, 4, 15},
    {"SV-600", "Safety valve 600kPa", Mat, 'v', 245, 385, 4, 15},
    {"PCV-400", "Pressure control valve 400kPa", Mat, 'v', 640, 960, 2, 8},
    {"PCV-600", "Pressure control valve 600kPa", Mat, 'v', 665, 990, 2, 8},
    {"VB-22", "Vacuum breaker 22mm", Mat, 'v', 95, 160, 5, 20},
    {"NRV-22", "Non-return valve 22mm", Mat, 'v', 110, 180, 5, 20},
    {"IV-22", "Isolating valve 22mm", Mat, 'v', 135, 215, 5, 20},
    {"IV-15", "Isolating valve 15mm", Mat, 'v', 95, 155, 5, 20},
    {"CP-15", "Copper pipe 15mm (per metre)", Mat, 'p', 65, 105, 20, 60},
    {"CP-22", "Copper pipe 22mm (per metre)", Mat, 'p', 110, 175, 20, 60},
    {"OP-22", "Overflow pipe 22mm (per metre)", Mat, 'p', 35, 60, 20, 60},
    {"EL-15", "Elbow 15mm", Mat, 'p', 12, 22, 20, 80},
    {"EL-22", "Elbow 22mm", Mat, 'p', 19, 34, 20, 80},
    {"TE-15", "Tee 15mm", Mat, 'p', 16, 29, 20, 60},
    {"TE-22", "Tee 22mm", Mat, 'p', 25, 42, 20, 60},
    {"CC-15", "Compression coupling 15mm", Mat, 'p', 28, 48, 20, 60},
    {"CC-22", "Compression coupling 22mm", Mat, 'p', 39, 66, 20, 60},
    {"FH-300", "Flexi hose 300mm", Mat, 'p', 45, 79, 10, 40},
    {"TW-SET", "Tap washer set", Mat, 't', 18, 35, 20, 60},
    {"TC-01", "Tap cartridge ceramic", Mat, 't', 120, 199, 5, 20},
    {"PT-CH", "Pillar tap chrome", Mat, 't', 240, 385, 2, 10},
    {"BM-01", "Basin mixer", Mat, 't', 690, 1050, 1, 5},
    {"KM-01", "Kitchen sink mixer", Mat, 't', 820, 1250, 1, 5},
    {"SH-01", "Shower head", Mat, 't', 210, 340, 2, 8},
    {"SM-01", "Shower mixer", Mat, 't', 1150, 1690, 1, 3},
    {"FV-01", "Cistern flush valve", Mat, 'w', 145, 235, 5, 20},
    {"BV-01", "Cistern ball valve", Mat, 'w', 95, 160, 5, 20},
    {"TS-01", "Toilet seat", Mat, 'w', 260, 420, 2, 8},
    {"PC-110", "Pan connector 110mm", Mat, 'w', 55, 95, 5, 20},
    {"CS-01", "Close-coupled toilet suite", Mat, 'w', 1450, 2150, 1, 2},
    {"PVC-50", "PVC pipe 50mm (per metre)", Mat, 'd', 38, 65, 12, 36},
    {"PVC-110", "PVC pipe 110mm (per metre)", Mat, 'd', 95, 155, 12, 36},
    {"IE-110", "Inspection eye 110mm", Mat, 'd', 85, 140, 4, 12},
    {"GG-110", "Gully grid 110mm", Mat, 'd', 45, 79, 4, 12},
    {"WT-40", "Waste trap 40mm", Mat, 'd', 65, 110, 5, 15},
    {"DC-1L", "Drain cleaning chemical 1L", Mat, 'd', 85, 145, 6, 24},
    {"PTFE", "PTFE tape", Mat, 's', 6, 15, 50, 150},
    {"SIL-W", "Silicone sealant white", Mat, 's', 55, 95, 12, 36},
    {"JC-01", "Jointing compound", Mat, 's', 48, 85, 6, 24},
    {"SOLDER", "Solder and flux kit", Mat, 's', 75, 125, 6, 18},
    {"LAB-P", "Labour - Plumber (per hour)", Lab, 0, 280, 450, 0, 0},
    {"LAB-A", "Labour - Assistant (per hour)", Lab, 0, 120, 220, 0, 0},
    {"LAB-OT", "Labour - Overtime (per hour)", Lab, 0, 420, 675, 0, 0},
    {"LAB-JET", "Drain jetting (per hour)", Lab, 0, 450, 850, 0, 0},
    {"LAB-LD", "Leak detection", Lab, 0, 600, 1100, 0, 0},
    {"CO-STD", "Call-out fee - Standard", Cal, 0, 250, 450, 0, 0},
    {"CO-AH", "Call-out fee - After hours", Cal, 0, 450, 850, 0, 0},
    {"CO-WE", "Call-out fee - Weekend and public holiday", Cal, 0, 550, 950, 0, 0},
};

// Each insurer pairs a display name with a web domain.
const Insurer insurerList[] = {
    {"Outsurance", "outsurance.co.za"},       {"Protea Insure", "proteainsure.co.za"},
    {"Karoo Mutual", "karoomutual.co.za"},    {"Sable Underwriting", "sableuw.co.za"},
    {"Msunduzi Assurance", "msunduzi.co.za"}, {"Highveld Home Cover", "hhcover.co.za"},
};

// Each supplier has a name, suburb, city and postal code, in the same order as the first four
// fields of a Suburb. Some of these suburbs are not in suburbList.
const Supplier supplierList[] = {
    {"Highveld Plumbing Supplies", "Ferndale", "Randburg", "2194"},
    {"Pipeline Trade Centre", "Kya Sand", "Randburg", "2163"},
    {"Geyser Direct", "Halfway House", "Midrand", "1685"},
    {"Centurion Plumb & Tile", "Lyttelton", "Centurion", "0157"},
    {"Reef Sanitaryware", "Florida", "Roodepoort", "1709"},
    {"Capital Valves and Fittings", "Silverton", "Pretoria", "0184"},
};

// Free-text places where a geyser can stand; some contain spaces.
const char* const geyserLocationList[] = {
    "Roof",     "Ceiling above bathroom", "Garage", "Outside wall", "Ceiling above kitchen",
    "Scullery", "Cottage roof",
};

// The geyser make list and the valve make list share one entry.
const char* const geyserMakeList[] = {"Kwikot", "Heat Tech", "Franke", "Gap", "Duratherm"};
const char* const valveMakeList[] = {"Cobra", "Caleffi", "Kwikot", "Latco", "Pegler"};
// 150L appears three times out of six, so a draw treating entries alike returns it half the time
// and each other size one time in six.
const char* const capacityList[] = {"100L", "150L", "150L", "150L", "200L", "250L"};

// Each note is stored whole as a complete sentence with its punctuation.
const char* const jobNoteList[] = {
    "Client says the geyser is leaking through the ceiling.",
    "Water is off at the mains, please call before arriving.",
    "Gate code 1234#. Dogs in the yard.",
    "Tenant will be home after 14:00.",
    "Second call-out for the same leak.",
    "Access to the roof through the garage.",
    "Client requests a quote before any work is done.",
    "Key with the security guard at the complex gate.",
};

// Client notes are kept apart from job notes, and neither list repeats an entry.
const char* const clientNoteList[] = {
    "Prefers to be called on the cell number.",
    "Pays by EFT on invoice.",
    "Large dogs on the property.",
    "Complex manager must approve work on common property.",
    "Always asks for the same plumber.",
};

// Stock Take appears three times in seven. writeAdjustment makes it In or Out at even odds, makes
// Returned and Found In, and makes Damaged and Written Off Out, so the spellings here must match
// its comparisons exactly.
const char* const adjustmentReasonList[] = {
    "Stock Take", "Stock Take", "Stock Take", "Damaged", "Returned", "Found", "Written Off",
};

} // namespace

// Every name from here on is what other files use; the arrays themselves are local to this file.
const List firstNamesMale{maleNames};
const List firstNamesFemale{femaleNames};
const List surnames{surnameWords};
const List streetNames{streets};
const List streetKinds{streetKindWords};
const List complexNames{complexes};
const List companyWords{companyWordList};
const List companyKinds{companyKindWords};
const List emailDomains{domains};
const List cellPrefixes{cellCodes};
// A std::span only points at suburbList, which has static storage, so the view stays valid for the
// whole run.
const std::span<const Suburb> suburbs{suburbList};
const List cities{cityList};
const List paymentTypes{paymentTypeList};
const List advertTypes{advertTypeList};
const List employeeTypes{employeeTypeList};
// jobTypes is the span the JobWriter constructor walks to total the weights.
const std::span<const JobType> jobTypes{jobTypeList};
// This view covers the full table, labour and call-out rows included; the JobWriter constructor
// does the filtering to materials.
const std::span<const Item> items{itemList};
const std::span<const Insurer> insurers{insurerList};
const std::span<const Supplier> suppliers{supplierList};
const List geyserLocations{geyserLocationList};
const List geyserMakes{geyserMakeList};
const List valveMakes{valveMakeList};
const List geyserCapacities{capacityList};
const List jobNotes{jobNoteList};
const List clientNotes{clientNoteList};
// The view keeps the repeated Stock Take entries, so it is seven long.
const List adjustmentReasons{adjustmentReasonList};

} // namespace kestrin::bench::words
