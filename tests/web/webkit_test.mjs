// The page's cases (page_cases.mjs) in webkit.
import {pageSuite} from './page_cases.mjs';

pageSuite('webkit');
