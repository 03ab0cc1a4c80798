"""The game's formation table, shared by the content generators: the slots of each formation,
index i played by player i."""

FORMATIONS = {
    "_4_4_2": "GK LB CB_L CB_R RB LMF CM_L CM_R RMF ST_L ST_R",
    "_3_5_2": "GK CB_L CB CB_R LMF CM_L CM CM_R RMF ST_L ST_R",
    "_4_1_4_1": "GK LB CB_L CB_R RB DMF LMF CM_L CM_R RMF ST",
    "_4_3_2_1": "GK LB CB_L CB_R RB DMF CM_L CM_R AMF_L AMF_R ST",
    "_4_2_3_1_A": "GK LB CB_L CB_R RB DMF_L DMF_R LMF RMF AMF ST",
    "_4_2_3_1_B": "GK LB CB_L CB_R RB DMF_L DMF_R LMF RMF CM ST",
    "_4_3_3": "GK LB CB_L CB_R RB LMF CM RMF LW RW ST",
    "_4_1_3_2": "GK LB CB_L CB_R RB DMF CM RMF LMF ST_L ST_R",
    "_3_1_2_3_1": "GK CB_L CB CB_R DMF LMF CM_L CM_R RMF AMF ST",
    "_3_2_1_3_1": "GK CB_L CB CB_R DMF_L DMF_R LMF CM RMF AMF ST",
    "_3_2_3_2": "GK CB_L CB CB_R DMF_L DMF_R LMF CM RMF ST_L ST_R",
    "_3_4_3": "GK CB_L CB CB_R LMF CM_L CM_R RMF LW ST RW",
    "_5_3_2": "GK LB CB_L CB CB_R RB LMF CM RMF ST_L ST_R",
    "_5_4_1": "GK LB CB_L CB CB_R RB LMF CM_L CM_R RMF ST",
    "_5_1_1_2_1_A": "GK LB CB_L CB CB_R RB DMF LMF CM RMF ST",
    "_5_1_1_2_1_B": "GK LB CB_L CB CB_R RB CM AMF LW RW ST",
    "_2_3_5": "GK CB_L CB_R LMF CM RMF LW ST_L ST ST_R RW",
    "_5_2_3": "GK LB CB_L CB CB_R RB CM_L CM_R ST_L ST ST_R",
}
