-- Every document type prints its record through a template of its own: the form's fields,
-- label beside value in the order the form shows them, and the detail rows below.
UPDATE DBTblList SET RptFileName = '商品' WHERE ID = 4 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '往来单位' WHERE ID = 1001 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '客户' WHERE ID = 2001 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '会员' WHERE ID = 3001 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '联系记录' WHERE ID = 3034 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '合同' WHERE ID = 4001 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备需求计划' WHERE ID = 4051 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备报废' WHERE ID = 5010 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '资产盘点' WHERE ID = 5036 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备' WHERE ID = 6001 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '维修单' WHERE ID = 6003 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '技术参数' WHERE ID = 6005 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '维修计划' WHERE ID = 6021 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '检验单' WHERE ID = 6022 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '检验计划' WHERE ID = 6025 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备使用单' WHERE ID = 6026 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备出库单' WHERE ID = 6027 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备调拨单' WHERE ID = 6053 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '运行记录' WHERE ID = 6060 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备归还单' WHERE ID = 6073 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '设备报废单' WHERE ID = 6074 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '员工' WHERE ID = 7001 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '充值记录' WHERE ID = 7102 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '技师' WHERE ID = 26201 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '计费方式' WHERE ID = 26301 AND (RptFileName IS NULL OR RptFileName = '');
UPDATE DBTblList SET RptFileName = '房间' WHERE ID = 26401 AND (RptFileName IS NULL OR RptFileName = '');
